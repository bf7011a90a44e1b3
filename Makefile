# Builds, tests and runs Tolvane. `make test` and `make run` first install
# what a fresh Debian 12 machine lacks (as root).

BUILD ?= build
GENERATOR ?= Ninja
JOBS ?= $(shell nproc)

APT_PACKAGES := cmake ninja-build g++ make pkg-config qt6-base-dev libgl-dev \
  libgtest-dev libgmock-dev libbenchmark-dev fonts-wqy-microhei xvfb xauth

.PHONY: all deps configure build test run clean

all: build

deps:
	@missing=""; \
	for p in $(APT_PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  if [ "$$(id -u)" -eq 0 ]; then \
	    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $$missing; \
	  else \
	    sudo apt-get update -qq && sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $$missing; \
	  fi; \
	fi

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -G $(GENERATOR)

configure: deps $(BUILD)/CMakeCache.txt

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

run: build
	$(BUILD)/app/tolvane

clean:
	rm -rf $(BUILD)
