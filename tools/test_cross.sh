#!/usr/bin/env bash
# Tolvane on other platforms: tools/test_cross.sh [aarch64] [windows]
# (both when none is named).
#
#  aarch64  the core, its tests and tolvane_figures for 64-bit ARM Linux
#           (build-aarch64/, run under qemu-user);
#  windows  the whole program for 64-bit Windows with MinGW-w64 against the
#           static Qt of tools/qt_mingw.sh (build-windows/, run under wine
#           in a private Xvfb display): every test of the core, ui and
#           windows labels, the window tests in real windows of Qt's windows
#           platform, and the zip and the installer that users download
#           (the installer installed, upgraded, started and removed).
#
# Each runs the whole core suite, with the x87 hardware vectors of the
# native build replayed where that build writes them, and requires the
# platform's figures to be the native ones, line for line.
#
# `make test-cross` and `make test-windows` install the packages, build the
# Qt and configure the native tree first. Settings from the environment:
# BUILD (the native tree, default build), GENERATOR (default Ninja), JOBS
# (default nproc).
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
root=$(pwd)
# shellcheck source=tools/x_server.sh
source tools/x_server.sh

targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(aarch64 windows)
for target in "${targets[@]}"; do
  case $target in
  aarch64 | windows) ;;
  *)
    echo "usage: $0 [aarch64] [windows]" >&2
    exit 2
    ;;
  esac
done

native=${BUILD:-build}
generator=${GENERATOR:-Ninja}
jobs=${JOBS:-$(nproc)}
gtest_source=${GTEST_SOURCE:-/usr/src/googletest}
vectors_program=$native/tests/core/extended_vectors
vectors_file=$root/$native/extended_vectors.txt
native_figures=$native/figures.txt

wine_prefix=$root/build-windows/wine
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
wine_started=0
# The X display's processes and scratch folder.
pids=()
work=

started=$SECONDS
failed=0
closing=()

step() {
  printf '== %s (%d s)\n' "$*" $((SECONDS - started))
}

# Ends the wineserver of our prefix, and with it every wine helper process,
# then our X display.
stop_wine() {
  if [ "$wine_started" = 1 ]; then
    WINEPREFIX=$wine_prefix "$wineserver" -k 2> /dev/null
    wine_started=0
  fi
  local pid
  for pid in "${pids[@]}"; do
    kill "$pid" 2> /dev/null
    wait "$pid" 2> /dev/null
  done
  pids=()
  [ -z "$work" ] || rm -rf "$work"
  work=
}
trap stop_wine EXIT

# An X display of our own for wine's windows, with a window manager as every
# Windows desktop has one: without it wine waits two seconds for each
# closed window to be withdrawn. Sets DISPLAY.
start_display() {
  work=$(mktemp -d "${TMPDIR:-/tmp}/tolvane-display.XXXXXX") || return 1
  start_server 1280x1024 && start_openbox || return 1
  export DISPLAY=$display
}

# What went wrong in starting the display, for the log.
fail() {
  echo "$*" >&2
}

# Runs a program of the target: run_on TARGET PROGRAM [ARGUMENTS...]
run_on() {
  local target=$1
  shift
  case $target in
  aarch64) qemu-aarch64 -L /usr/aarch64-linux-gnu "$@" ;;
  windows) tools/wine_run.sh "$wine_prefix" "$@" ;;
  esac
}

# The target's figures against the native ones: compare_figures NAME FILE.
# Prints the count of lines compared and, on a difference, the first lines
# that differ.
compare_figures() {
  local name=$1 file=$2
  if cmp -s "$native_figures" "$file"; then
    figures_note="figures: $(wc -l < "$file") lines compared, all identical"
    echo "$name $figures_note"
    return 0
  fi
  figures_note=$(awk -v name="$name" '
    NR == FNR { native[FNR] = $0; n = FNR; next }
    {
      m = FNR
      if (!(FNR in native) || native[FNR] != $0) {
        if (++d <= 5)
          printf "line %d differs\n  native:  %s\n  %s: %s\n", FNR,
              (FNR in native) ? native[FNR] : "(no line)", name, $0 > "/dev/stderr"
      }
    }
    END {
      if (n > m) d += n - m
      printf "figures: %d of %d lines compared differ (native %d lines, %s %d)",
          d, (n > m ? n : m), n, name, m
    }' "$native_figures" "$file")
  echo "$name $figures_note"
  return 1
}

# ---- Native tree: the reference figures and the hardware vectors ------------

step "native figures and vectors ($native)"
if [ ! -f "$native/CMakeCache.txt" ]; then
  cmake -S . -B "$native" -G "$generator" || exit 1
fi
native_targets=(tolvane_figures)
if cmake --build "$native" --target help | grep -Eq '^(\.\.\. )?extended_vectors(:|$)'; then
  native_targets+=(extended_vectors)
fi
cmake --build "$native" -j "$jobs" --target "${native_targets[@]}" || exit 1
"$native/tests/core/tolvane_figures" > "$native_figures" || exit 1

vectors_note="vectors: not replayed, $vectors_program does not exist yet"
if [ -x "$vectors_program" ]; then
  if [ ! -s "$vectors_file" ] || [ "$vectors_program" -nt "$vectors_file" ]; then
    "$vectors_program" "$vectors_file" || { rm -f "$vectors_file"; exit 1; }
  fi
  vectors_note="vectors: recorded by $vectors_program in $vectors_file"
else
  echo "NOTE: $vectors_program does not exist yet: the hardware vectors are not replayed."
fi

# ---- Each cross target --------------------------------------------------------

# The names of the tests a gtest log lists with the given mark.
tests_marked() {
  grep -o "\[  $1 *\] [A-Za-z][A-Za-z0-9_./]*" "$2" | sed 's/.*\] //' | sort -u
}

# cross_target TARGET TOOLCHAIN [CMAKE OPTIONS...]; adds the target's closing
# line and fails when anything of it failed.
cross_target() {
  local target=$1 toolchain=$2
  shift 2
  local dir=build-$target
  local figures_program=$dir/tests/core/tolvane_figures
  local labels=
  if [ "$target" = windows ]; then
    figures_program+=.exe
    labels='^(core|ui|windows)$'
  fi

  step "$target: build ($dir)"
  # Configured again each time: the Qt for Windows may have moved to a
  # prefix of other options.
  mkdir -p "$dir"
  if ! cmake -S . -B "$dir" -G "$generator" \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/$toolchain.cmake" \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON "$@" > "$dir/configure.log" 2>&1; then
    cat "$dir/configure.log"
    rm -f "$dir/CMakeCache.txt"
    closing+=("$target: FAILED; cannot configure $dir")
    return 1
  fi
  if ! cmake --build "$dir" -j "$jobs"; then
    closing+=("$target: FAILED; cannot build $dir")
    return 1
  fi

  if [ "$target" = windows ]; then
    if ! start_display; then
      closing+=("$target: FAILED; Xvfb did not start")
      return 1
    fi
    [ -f "$wine_prefix/system.reg" ] || step "$target: creating the wine prefix"
    # Creates the prefix when it is missing, with its Chinese font, and
    # starts the wineserver that the runs below share.
    wine_started=1
    if ! tools/wine_prefix.sh "$wine_prefix" > "$dir/wine_prefix.log" 2>&1; then
      cat "$dir/wine_prefix.log"
      closing+=("$target: FAILED; wine cannot start (log $dir/wine_prefix.log)")
      return 1
    fi
  fi

  local ok=1 notes=()

  step "$target: tests${labels:+ labelled $labels}"
  local vectors=
  if [ -s "$vectors_file" ]; then
    vectors=$vectors_file
    # A Unix path means nothing to a Windows program: wine names it on Z:.
    [ "$target" = windows ] && vectors=$(run_on windows winepath -w "$vectors_file" | tr -d '\r')
  fi
  local log=$dir/tests.log
  local with_vectors=() only=()
  [ -z "$vectors" ] || with_vectors=(TOLVANE_EXTENDED_VECTORS="$vectors")
  [ -z "$labels" ] || only=(-L "$labels")
  env -u TOLVANE_EXTENDED_VECTORS "${with_vectors[@]}" \
    ctest --test-dir "$dir" -V -j "$jobs" "${only[@]}" > "$log" 2>&1
  local status=$? skipped
  # gtest's skips, then Qt Test's ("SKIP   : Class::function() reason").
  skipped=$( (tests_marked SKIPPED "$log"
    sed 's/^[0-9]*: //' "$log" | grep -o '^SKIP *: [A-Za-z0-9_:]*' | sed 's/^SKIP *: //') | sort -u)
  [ -z "$skipped" ] || echo "skipped: $(paste -sd ' ' <<< "$skipped")"
  local summary
  summary=$(grep -o '[0-9]*% tests passed, [0-9]* tests\{0,1\} failed out of [0-9]*' "$log" | tail -n 1)
  if [ "$status" = 0 ] && grep -q '100% tests passed' <<< "$summary"; then
    local passed
    passed=$(grep -o '\[  PASSED  \] [0-9]*' "$log" | grep -o '[0-9]*$' | head -n 1)
    notes+=("core suite: ${passed:-?} tests passed")
    if [ -n "$labels" ]; then
      # Qt Test's closing lines: "Totals: 12 passed, 0 failed, 1 skipped, ...".
      local functions
      functions=$(sed 's/^[0-9]*: //' "$log" | grep -o '^Totals: [0-9]* passed' |
        awk '{ n += $2 } END { print n + 0 }')
      local total=${summary##* }
      notes+=("ctest: $total of $total tests passed; window suite: $functions test functions passed")
    fi
    notes+=("$(grep -c . <<< "$skipped") skipped")
  else
    ok=0
    # Each failure's report: gtest's up to the test's closing line, Qt Test's
    # FAIL! lines with their locations.
    sed 's/^[0-9]*: //' "$log" | awk '/: Failure/ { p = 1 } p { print } /^\[  FAILED  \]/ { p = 0 }'
    sed 's/^[0-9]*: //' "$log" | grep -A 2 '^FAIL!' || true
    local failing
    failing=$(sed -n '/The following tests FAILED:/,$p' "$log" | grep -o ' - [A-Za-z0-9_.]*' |
      sed 's/^ - //')
    echo "failing: $(paste -sd ' ' <<< "${failing:-see $log}")"
    notes+=("tests: FAILED, ${summary:-no summary}, failing: $(paste -sd ' ' <<< "$failing") (log $log)")
  fi
  if [ -n "$vectors" ]; then
    # The replay test's own count, e.g. "replayed 400000 recorded operations, 0 differ".
    local replayed
    replayed=$(sed 's/^[0-9]*: //' "$log" | grep -o 'replayed [0-9]* recorded operations, [0-9]* differ' |
      head -n 1)
    if [ -z "$replayed" ]; then
      ok=0
      replayed="FAILED, the suite reported no replay of $vectors"
    fi
    notes+=("vectors: $replayed")
  else
    notes+=("vectors: not replayed")
  fi

  step "$target: figures"
  if run_on "$target" "$figures_program" > "$dir/figures.txt"; then
    compare_figures "$target" "$dir/figures.txt" || ok=0
    notes+=("$figures_note")
  else
    ok=0
    notes+=("figures: $figures_program failed")
  fi

  stop_wine
  local verdict=passed
  [ "$ok" = 1 ] || verdict=FAILED
  local line="$target: $verdict" note
  for note in "${notes[@]}"; do
    line+="; $note"
  done
  closing+=("$line")
  [ "$ok" = 1 ]
}

for target in "${targets[@]}"; do
  case $target in
  # qemu-user can leave a forked child spinning once the process has run
  # threads, so the tests that fork other programs are run natively only.
  aarch64) TOLVANE_NO_FORK=1 cross_target aarch64 aarch64-linux-gnu -DTOLVANE_CORE_ONLY=ON ||
    failed=1 ;;
  windows)
    qt=${TOLVANE_WINDOWS_QT:-$(tools/qt_mingw.sh --prefix)}
    if [ ! -d "$qt" ]; then
      closing+=("windows: FAILED; no Qt for Windows in $qt (make test-windows builds it)")
      failed=1
      continue
    fi
    sqlite=${TOLVANE_WINDOWS_SQLITE:-$(tools/sqlite_mingw.sh --prefix)}
    if [ ! -d "$sqlite" ]; then
      closing+=("windows: FAILED; no SQLite for Windows in $sqlite (make test-windows builds it)")
      failed=1
      continue
    fi
    cross_target windows x86_64-w64-mingw32 -DTOLVANE_WINDOWS_QT="$qt" \
      -DTOLVANE_WINDOWS_SQLITE="$sqlite" -DTOLVANE_GTEST_SOURCE="$gtest_source" || failed=1
    ;;
  esac
done

step "done"
echo "$vectors_note"
for line in "${closing[@]}"; do
  echo "$line"
done
exit $failed
