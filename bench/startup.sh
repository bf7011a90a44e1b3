#!/usr/bin/env bash
# Measures how fast Tolvane shows its window and how much memory it peaks at,
# each beside a bare Qt Widgets window built here with the same compiler and
# flags, all on a private Xvfb display.
#
#   bench/startup.sh [RUNS]      (default 15 timed runs of each, after a warm-up)
#
# Start-up is timed from fork to the map of the top-level window with the
# expected title (bench/startup/mapwait.c); Tolvane fills its result line before
# the first show, so the map is the moment a person would see the answer. The
# CPU time its threads used by then is reported too. A third program, the bare
# window with one line of Chinese text, shows what text alone costs.
# Peak memory is VmHWM: Tolvane's after it was typed into the largest layout
# (sheet 10000 x 10000, piece 1 x 1), the bare window's after it was shown.
#
# Needs: xvfb (Xvfb), xdotool, g++, pkg-config, qt6-base-dev, libx11-dev.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build"
program="$build/app/tolvane"
runs="${1:-15}"
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || { echo "usage: $0 [RUNS]" >&2; exit 2; }

fail() { echo "startup: $*" >&2; exit 1; }

for tool in Xvfb xdotool pkg-config make timeout; do
  command -v "$tool" >/dev/null || fail "$tool is missing (apt-get install xvfb xdotool pkg-config)"
done
pkg-config --exists Qt6Widgets || fail "Qt6Widgets is missing (apt-get install qt6-base-dev)"
pkg-config --exists x11 || fail "Xlib headers are missing (apt-get install libx11-dev)"

# Another build may hold the tree for a moment; a retry gets past that.
for attempt in 1 2 3; do
  if make -C "$root" --no-print-directory build >/dev/null; then break; fi
  [ "$attempt" -eq 3 ] && fail "make build failed"
  sleep 5
done
[ -x "$program" ] || fail "make build did not produce $program"

work="$(mktemp -d)"
xvfb=""
app=""
cleanup() {
  if [ -n "$app" ]; then kill "$app" 2>/dev/null || true; fi
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP PIPE

# The bare window gets the program's own compiler and build-type flags.
cache="$build/CMakeCache.txt"
cache_value() { sed -n "s/^$1:[A-Z]*=//p" "$cache" | head -n1; }
cxx="$(cache_value CMAKE_CXX_COMPILER)"
build_type="$(cache_value CMAKE_BUILD_TYPE)"
cxx_flags="$(cache_value CMAKE_CXX_FLAGS) $(cache_value "CMAKE_CXX_FLAGS_${build_type^^}")"
[ -n "$cxx" ] || cxx=g++
echo "Compiling the helpers with $cxx ($build_type:$cxx_flags)"
# shellcheck disable=SC2046 # pkg-config prints a word list
cc -O2 -Wall -Wextra -Werror -o "$work/mapwait" "$root/bench/startup/mapwait.c" \
  $(pkg-config --cflags --libs x11)
# shellcheck disable=SC2046,SC2086 # the flags are word lists
for variant in minimal labelled; do
  [ "$variant" = labelled ] && define=-DWITH_LABEL || define=
  "$cxx" -std=c++20 $cxx_flags $define -Wall -Wextra -Werror -fPIC -o "$work/$variant" \
    "$root/bench/startup/minimal.cpp" $(pkg-config --cflags --libs Qt6Widgets) &
done
wait %1 || fail "the bare window did not compile"
wait %2 || fail "the labelled bare window did not compile"

# -displayfd lets Xvfb pick a free display; -noreset keeps it from resetting
# between runs, when its last client goes.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" \
  >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb" 2>/dev/null || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  sleep 0.05
done
[ -s "$work/display" ] || fail "Xvfb did not report its display"
DISPLAY=":$(head -n1 "$work/display")"
export DISPLAY
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
echo "Xvfb on $DISPLAY"

# One timed start; prints "ms pid VmHWM-kB RssAnon-kB cpu-ms".
start_once() { "$work/mapwait" "$@" 2>>"$work/mapwait.log"; }

echo "Warm-up"
start_once Tolvane "$program" >/dev/null || fail "Tolvane did not show: $(cat "$work/mapwait.log")"
start_once Minimal "$work/minimal" >/dev/null || fail "the bare window did not show"
start_once Minimal "$work/labelled" >/dev/null || fail "the labelled bare window did not show"

# Taking turns spreads any drift of the machine over all three.
load="$(cut -d' ' -f1-3 /proc/loadavg)"
echo "Timing $runs starts of each"
for name in tolvane minimal labelled; do : >"$work/$name.ms" && : >"$work/$name.cpu"; done
# Appends the elapsed and the CPU milliseconds of one start to NAME.ms and NAME.cpu.
time_once() {
  local name="$1" line ms cpu
  shift
  line="$(start_once "$@")" || fail "a start of $name failed: $(tail -n1 "$work/mapwait.log")"
  read -r ms _ _ _ cpu <<<"$line"
  echo "$ms" >>"$work/$name.ms"
  echo "$cpu" >>"$work/$name.cpu"
}
for _ in $(seq "$runs"); do
  time_once tolvane Tolvane "$program"
  time_once minimal Minimal "$work/minimal"
  time_once labelled Minimal "$work/labelled"
done

median() {
  sort -n "$1" | awk '{v[NR] = $1} END {
    if (NR % 2) printf "%.1f", v[(NR + 1) / 2]; else printf "%.1f", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
spread() { sort -n "$1" | awk 'NR == 1 {lo = $1} {hi = $1} END {printf "%.1f-%.1f", lo, hi}'; }
tolvane_ms="$(median "$work/tolvane.ms")"
minimal_ms="$(median "$work/minimal.ms")"
tolvane_cpu="$(median "$work/tolvane.cpu")"
minimal_cpu="$(median "$work/minimal.cpu")"

# The bare window's peak, a second after its map so its first paint is in it.
line="$(start_once -s 1000 Minimal "$work/minimal")" || fail "the bare window did not show"
read -r _ _ minimal_kb minimal_anon_kb _ <<<"$line"
line="$(start_once -s 1000 Minimal "$work/labelled")" || fail "the labelled window did not show"
read -r _ _ labelled_kb _ _ <<<"$line"

echo "Driving Tolvane into the sheet 10000 x 10000, piece 1 x 1 layout"
status_kb() { awk -v name="$2:" '$1 == name {print $2}' "/proc/$1/status"; }
"$program" 2>>"$work/tolvane.log" &
app=$!
window="$(timeout 20 xdotool search --sync --onlyvisible --name '^Tolvane$' | head -n1)" ||
  fail "Tolvane did not show its window"
sleep 1
shown_kb="$(status_kb "$app" VmHWM)"

# Visible windows other than the main one: the confirmation box while it is up.
others() { xdotool search --onlyvisible --name '.' 2>/dev/null | grep -vx "$window" || true; }
confirmed=0
# Each keystroke recomputes; a layout of more than 500 pieces' area asks first,
# and Return takes the default, OK. The box comes up within the keystroke's
# own recompute, so a short look after each key finds it.
press() {
  local box answered=0
  xdotool key "$1"
  for _ in 1 2 3 4; do
    box="$(others)"
    [ -n "$box" ] && break
    sleep 0.05
  done
  while [ -n "$box" ]; do
    [ "$(wc -l <<<"$box")" -eq 1 ] || fail "several windows are open: $box"
    [ "$(xdotool getwindowname "$box")" = 询问 ] ||
      fail "unexpected window: $(xdotool getwindowname "$box")"
    xdotool key Return
    answered=$((answered + 1))
    [ "$answered" -le 5 ] || fail "the confirmation box keeps coming back"
    for _ in $(seq 100); do
      xdotool search --onlyvisible --name '.' 2>/dev/null | grep -qx "$box" || break
      sleep 0.05
    done
    box="$(others)"
  done
  confirmed=$((confirmed + answered))
  last_answered=$answered
}
# From the page tabs, Tab reaches the calculate button and then the sheet
# length; Ctrl+A replaces whatever a field holds.
press Tab
press Tab
for field in 10000 10000 1 1; do
  press ctrl+a
  for ((i = 0; i < ${#field}; i++)); do press "${field:i:1}"; done
  asked_last=$last_answered
  press Tab
done
# The last digit typed, the piece width 1, must have asked: that box shows the
# final inputs are a huge layout and that its calculation was accepted.
[ "$asked_last" -ge 1 ] || fail "the piece width 1 did not ask: the huge layout was not reached"
sleep 1
[ -z "$(others)" ] || fail "a window is still open besides the main one: $(others)"
[ "$(xdotool getwindowname "$window")" = Tolvane ] || fail "the Tolvane window is gone"
kill -0 "$app" 2>/dev/null || fail "Tolvane ended while being driven"
[ "$confirmed" -ge 3 ] || fail "only $confirmed confirmations: the huge layout was not reached"
huge_kb="$(status_kb "$app" VmHWM)"
huge_anon_kb="$(status_kb "$app" RssAnon)"
kill "$app"
wait "$app" 2>/dev/null || true
app=""

mib() { awk -v kb="$1" 'BEGIN {printf "%.1f", kb / 1024}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }

echo
echo "Start-up: fork to the map of the titled window under Xvfb, median of $runs runs after a"
echo "  warm-up (Tolvane $(spread "$work/tolvane.ms") ms, minimal $(spread "$work/minimal.ms") ms; load average $load)."
echo "CPU time: the program's threads on a processor up to the map; steadier on a busy machine."
echo "Peak memory: VmHWM; Tolvane's after typing sheet 10000 x 10000, piece 1 x 1 ($confirmed"
echo "  confirmations answered OK; $(mib "$shown_kb") MiB after its first show), the minimal window's 1 s after its map."
echo "  Private (anonymous) resident memory at the end: Tolvane $(mib "$huge_anon_kb") MiB, minimal"
echo "  $(mib "$minimal_anon_kb") MiB; the rest is shared library and font pages."
echo "Reference: the minimal window plus one line of Chinese text, which loads the font database"
echo "  and a CJK font: start-up $(median "$work/labelled.ms") ms, CPU $(median "$work/labelled.cpu") ms, VmHWM $(mib "$labelled_kb") MiB."
echo
echo "| Measure                | Tolvane | Minimal Qt window | Ratio | Target |"
echo "|------------------------|--------:|------------------:|------:|-------:|"
printf "| Start-up median (ms)   | %7s | %17s | %5s | <= 1.2 |\n" \
  "$tolvane_ms" "$minimal_ms" "$(ratio "$tolvane_ms" "$minimal_ms")"
printf "| CPU time to map (ms)   | %7s | %17s | %5s |        |\n" \
  "$tolvane_cpu" "$minimal_cpu" "$(ratio "$tolvane_cpu" "$minimal_cpu")"
printf "| Peak memory VmHWM (MiB)| %7s | %17s | %5s | <= 1.2 |\n" \
  "$(mib "$huge_kb")" "$(mib "$minimal_kb")" "$(ratio "$huge_kb" "$minimal_kb")"
