# Builds, tests and runs Tolvane. `make test` and `make run` first install
# what a fresh Debian 12 machine lacks (as root).

BUILD ?= build
GENERATOR ?= Ninja
JOBS ?= $(shell nproc)

APT_PACKAGES := cmake ninja-build g++ make pkg-config qt6-base-dev libgl-dev \
  libgtest-dev libgmock-dev libbenchmark-dev fonts-wqy-microhei xvfb xauth \
  desktop-file-utils appstream qt6-translations-l10n libxcb1-dev openbox \
  xdotool x11-utils poppler-utils libsqlite3-dev

FUZZ_PACKAGES := clang libclang-rt-14-dev
SCREENSHOT_PACKAGES := imagemagick xdotool x11-utils
# The core's cross build for 64-bit ARM Linux, run under qemu.
CROSS_PACKAGES := g++-aarch64-linux-gnu qemu-user libgtest-dev:arm64 libsqlite3-dev:arm64
# The Windows program: MinGW-w64, Debian's qt6-base and sqlite3 sources for
# the static Qt and SQLite (dpkg-dev unpacks them, tcl makes SQLite's one-file
# source), GoogleTest's source for its tests, wine to run
# them with a sans face for the Windows interface fonts, Python to pack
# the zip, wixl and msitools to make and read the installer, ImageMagick to
# read the window's pixels.
WINDOWS_PACKAGES := g++-mingw-w64-x86-64 dpkg-dev tcl googletest wine64 python3 unzip fonts-dejavu-core \
  wixl msitools imagemagick
WINDOWS_BUILD ?= build-windows
WINESERVER_STOP = WINEPREFIX=$(CURDIR)/$(WINDOWS_BUILD)/wine \
  $$(command -v wineserver || echo /usr/lib/wine/wineserver) -k
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := str_to_float layout paper_price spine
SANITIZE_BUILD ?= build-sanitize
FUZZ_BUILD ?= build-fuzz

.PHONY: all deps fuzz-deps cross-deps windows-deps windows-qt windows-sqlite install-packages configure build \
  test test-sanitize test-cross windows test-windows fuzz bench screenshot screenshot-windows \
  cutting-sheet comparison-picture book-picture register-picture run clean

all: build

deps:
	@$(MAKE) --no-print-directory install-packages PACKAGES="$(APT_PACKAGES)"

fuzz-deps:
	@$(MAKE) --no-print-directory install-packages PACKAGES="$(FUZZ_PACKAGES)"

# libgtest-dev:arm64 needs the arm64 architecture in dpkg; install-packages
# then updates the package lists before installing.
cross-deps:
	@if ! dpkg --print-foreign-architectures | grep -qx arm64; then \
	  echo "Adding the arm64 architecture"; \
	  if [ "$$(id -u)" -eq 0 ]; then dpkg --add-architecture arm64; \
	  else sudo dpkg --add-architecture arm64; fi; \
	fi
	@$(MAKE) --no-print-directory install-packages PACKAGES="$(CROSS_PACKAGES)"

windows-deps:
	@$(MAKE) --no-print-directory install-packages PACKAGES="$(WINDOWS_PACKAGES)"

# The static Qt for Windows, built once per machine into /var/cache/tolvane
# (TOLVANE_QT_CACHE), niced: about 30 minutes of both cores when cold.
windows-qt: deps windows-deps
	JOBS=$(JOBS) tools/qt_mingw.sh > /dev/null

# The static SQLite for Windows, from Debian's sqlite3 source, built once per
# machine beside the Qt: a minute or two.
windows-sqlite: deps windows-deps
	tools/sqlite_mingw.sh > /dev/null

install-packages:
	@missing=""; \
	for p in $(PACKAGES); do \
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

# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize: deps
	cmake -S . -B $(SANITIZE_BUILD) -G $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DTOLVANE_SANITIZE=ON
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && QT_QPA_PLATFORM=offscreen \
	  ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  TOLVANE_EXTENDED_OPERATIONS=400000 \
	  ctest --output-on-failure -j $(JOBS)

# The core suite and the figures on aarch64 (qemu), against the native
# build (build-aarch64/).
test-cross: configure cross-deps
	BUILD=$(BUILD) GENERATOR=$(GENERATOR) JOBS=$(JOBS) tools/test_cross.sh aarch64

# dist/tolvane-<version>-windows-x86_64.zip: one self-contained tolvane.exe
# and its note; dist/tolvane-<version>-windows-x86_64.msi: the same program
# as an installer (per user; ALLUSERS=1 for the machine).
windows: windows-qt windows-sqlite
	cmake -S . -B $(WINDOWS_BUILD) -G $(GENERATOR) \
	  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/toolchains/x86_64-w64-mingw32.cmake \
	  -DTOLVANE_WINDOWS_QT=$$(tools/qt_mingw.sh --prefix) \
	  -DTOLVANE_WINDOWS_SQLITE=$$(tools/sqlite_mingw.sh --prefix) \
	  -DTOLVANE_GTEST_SOURCE=/usr/src/googletest -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
	cmake --build $(WINDOWS_BUILD) -j $(JOBS) --target windows_zip windows_msi
	mkdir -p dist
	cp $(WINDOWS_BUILD)/tolvane-*-windows-x86_64.zip $(WINDOWS_BUILD)/tolvane-*-windows-x86_64.msi dist/
	@ls -l dist/tolvane-*-windows-x86_64.zip dist/tolvane-*-windows-x86_64.msi

# docs/screenshot-windows.png: the real tolvane.exe under wine and openbox,
# on a private Xvfb display, checked as test-windows checks it.
# The prefix's wine session ends in between: its desktop would stay on the
# display it started on.
screenshot-windows: windows
	@$(MAKE) --no-print-directory install-packages PACKAGES="$(SCREENSHOT_PACKAGES) openbox xvfb"
	tools/wine_prefix.sh $(WINDOWS_BUILD)/wine
	$(WINESERVER_STOP)
	tools/check_windows_window.sh $(WINDOWS_BUILD)/app/tolvane.exe $(WINDOWS_BUILD)/wine \
	  docs/screenshot-windows.png
	$(WINESERVER_STOP)

# The whole suite, the window in real windows and the figures, built for
# Windows and run under wine (build-windows/).
test-windows: configure windows-qt windows-sqlite
	BUILD=$(BUILD) GENERATOR=$(GENERATOR) JOBS=$(JOBS) tools/test_cross.sh windows

# Each libFuzzer target for FUZZ_SECONDS, from the seeds in tests/fuzz/corpus.
fuzz: fuzz-deps deps
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLVANE_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@for t in $(FUZZ_TARGETS); do \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$t $(FUZZ_BUILD)/findings/$$t; \
	  echo "== fuzz_$$t for $(FUZZ_SECONDS) s"; \
	  $(FUZZ_BUILD)/tests/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    -artifact_prefix=$(FUZZ_BUILD)/findings/$$t/ \
	    $(FUZZ_BUILD)/corpus/$$t tests/fuzz/corpus/$$t || exit 1; \
	done

# Timings of one recompute per page (not part of `make test`).
bench: build
	QT_QPA_PLATFORM=offscreen $(BUILD)/bench/tolvane_bench --benchmark_counters_tabular=true

# docs/screenshot.png from the real window on a private Xvfb display.
screenshot: build
	@$(MAKE) --no-print-directory install-packages PACKAGES="$(SCREENSHOT_PACKAGES)"
	TOLVANE=$(BUILD)/app/tolvane tools/screenshot.sh docs/screenshot.png

# docs/cutting_sheet.png: the picture the preview's menu copies, for a
# guillotine layout with bleed and both grippers.
cutting-sheet: build
	QT_QPA_PLATFORM=offscreen $(BUILD)/tools/tolvane_cutting_sheet_picture docs/cutting_sheet.png

# docs/comparison.png: the sheet comparison window with a typed job.
comparison-picture: build
	QT_QPA_PLATFORM=offscreen $(BUILD)/tools/tolvane_comparison_picture docs/comparison.png

# docs/book.png and docs/book_quote.png: the book window and its quote.
book-picture: build
	QT_QPA_PLATFORM=offscreen $(BUILD)/tools/tolvane_book_picture docs/book.png docs/book_quote.png

# docs/register.png and docs/register_quote.png: 报价记录 and a quote
# reopened from it.
register-picture: build
	QT_QPA_PLATFORM=offscreen $(BUILD)/tools/tolvane_register_picture docs/register.png docs/register_quote.png

run: build
	$(BUILD)/app/tolvane

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD) build-aarch64 $(WINDOWS_BUILD)
