#!/usr/bin/env bash
# The core on other platforms. Cross-builds tolvane_core, its tests and
# tolvane_figures for 64-bit ARM Linux (build-aarch64/, run under qemu-user)
# and for 64-bit Windows with MinGW-w64 (build-mingw/, run under wine); runs
# the whole core suite on each, with the x87 hardware vectors of the native
# build replayed where that build writes them; and requires each platform's
# figures to be the native ones, line for line.
#
# `make test-cross` installs the packages and configures the native tree
# first. Settings from the environment: BUILD (the native tree, default
# build), GENERATOR (default Ninja), JOBS (default nproc).
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
root=$(pwd)

native=${BUILD:-build}
generator=${GENERATOR:-Ninja}
jobs=${JOBS:-$(nproc)}
gtest_source=${GTEST_SOURCE:-/usr/src/googletest}
vectors_program=$native/tests/core/extended_vectors
vectors_file=$root/$native/extended_vectors.txt
native_figures=$native/figures.txt

wine_prefix=$root/build-mingw/wine
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
wine_started=0

started=$SECONDS
failed=0
closing=()

step() {
  printf '== %s (%d s)\n' "$*" $((SECONDS - started))
}

# Ends the wineserver of our prefix, and with it every wine helper process.
stop_wine() {
  if [ "$wine_started" = 1 ]; then
    WINEPREFIX=$wine_prefix "$wineserver" -k 2> /dev/null
    wine_started=0
  fi
}
trap stop_wine EXIT

# Runs a program of the target: run_on TARGET PROGRAM [ARGUMENTS...]
run_on() {
  local target=$1
  shift
  case $target in
  aarch64) qemu-aarch64 -L /usr/aarch64-linux-gnu "$@" ;;
  mingw) tools/wine_run.sh "$wine_prefix" "$@" ;;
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
targets=(tolvane_figures)
if cmake --build "$native" --target help | grep -Eq '^(\.\.\. )?extended_vectors(:|$)'; then
  targets+=(extended_vectors)
fi
cmake --build "$native" -j "$jobs" --target "${targets[@]}" || exit 1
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
  [ "$target" = mingw ] && figures_program+=.exe

  step "$target: build ($dir)"
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    if ! cmake -S . -B "$dir" -G "$generator" \
      -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/$toolchain.cmake" \
      -DTOLVANE_CORE_ONLY=ON -DCMAKE_COMPILE_WARNING_AS_ERROR=ON "$@"; then
      rm -f "$dir/CMakeCache.txt"
      closing+=("$target: FAILED; cannot configure $dir")
      return 1
    fi
  fi
  if ! cmake --build "$dir" -j "$jobs"; then
    closing+=("$target: FAILED; cannot build $dir")
    return 1
  fi

  if [ "$target" = mingw ]; then
    [ -f "$wine_prefix/system.reg" ] || step "$target: creating the wine prefix"
    # Creates the prefix when it is missing, and starts the wineserver
    # that the runs below share.
    wine_started=1
    if ! tools/wine_run.sh "$wine_prefix" wineboot --init > "$dir/wineboot.log" 2>&1; then
      cat "$dir/wineboot.log"
      closing+=("$target: FAILED; wine cannot start (log $dir/wineboot.log)")
      return 1
    fi
  fi

  local ok=1 notes=()

  step "$target: core suite"
  local vectors=
  if [ -s "$vectors_file" ]; then
    vectors=$vectors_file
    # A Unix path means nothing to a Windows program: wine names it on Z:.
    [ "$target" = mingw ] && vectors=$(run_on mingw winepath -w "$vectors_file" | tr -d '\r')
  fi
  local log=$dir/core_tests.log
  local with_vectors=()
  [ -z "$vectors" ] || with_vectors=(TOLVANE_EXTENDED_VECTORS="$vectors")
  env -u TOLVANE_EXTENDED_VECTORS "${with_vectors[@]}" ctest --test-dir "$dir" -V > "$log" 2>&1
  local status=$? skipped
  skipped=$(tests_marked SKIPPED "$log")
  [ -z "$skipped" ] || echo "skipped: $(paste -sd ' ' <<< "$skipped")"
  if [ "$status" = 0 ] && grep -q '100% tests passed' "$log"; then
    local passed
    passed=$(grep -o '\[  PASSED  \] [0-9]*' "$log" | grep -o '[0-9]*$' | head -n 1)
    notes+=("core suite: ${passed:-?} tests passed, $(grep -c . <<< "$skipped") skipped")
  else
    ok=0
    # Each failure's report, up to the test's closing line.
    sed 's/^[0-9]*: //' "$log" | awk '/: Failure/ { p = 1 } p { print } /^\[  FAILED  \]/ { p = 0 }'
    local failing
    failing=$(tests_marked FAILED "$log")
    echo "failing: $(paste -sd ' ' <<< "${failing:-see $log}")"
    notes+=("core suite: FAILED, failing tests: $(grep -c . <<< "$failing") (log $log)")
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

cross_target aarch64 aarch64-linux-gnu || failed=1
cross_target mingw x86_64-w64-mingw32 -DTOLVANE_GTEST_SOURCE="$gtest_source" || failed=1

step "done"
echo "$vectors_note"
for line in "${closing[@]}"; do
  echo "$line"
done
exit $failed
