#!/usr/bin/env bash
# Checks that the window opens centred on the desktop with its frame and
# title bar: on a private Xvfb screen without a window manager, again under
# openbox, and once more under openbox with Qt scaling by 2, where the frame
# that openbox reports in device pixels is halved. The frame's top-left
# corner must lie within 1 device pixel of ((screen size - outer size) / 2),
# the outer size being the client area plus the frame extents.
#
#   tools/check_centring.sh            (TOLVANE=path/to/tolvane to pick a build)
#
# CTest runs it as window_centred (label x11) where these tools are installed.
#
# Needs: xvfb (Xvfb), openbox, xdotool, x11-utils (xwininfo, xprop).
set -euo pipefail
# Every X client below is told which display to use; none may fall back on
# the caller's.
unset DISPLAY

root="$(cd "$(dirname "$0")/.." && pwd)"
program="${TOLVANE:-$root/build/app/tolvane}"

fail() { echo "check_centring: $*" >&2; exit 1; }
for tool in Xvfb openbox xdotool xwininfo xprop; do
  command -v "$tool" >/dev/null || fail "$tool is missing (apt-get install xvfb openbox xdotool x11-utils)"
done
[ -x "$program" ] || fail "build the program first ($program)"

work="$(mktemp -d)"
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP PIPE

# Waits up to ten seconds for a command to succeed.
await() {
  local _
  for _ in $(seq 200); do "$@" >/dev/null 2>&1 && return 0; sleep 0.05; done
  return 1
}

# Starts a server of our own for one run and sets `display`. -displayfd
# takes a number no other server holds and reports it once the server
# listens; :0, which a developer's or CI's own server takes without asking,
# is held by a stand-in while a second server gets a number of its own.
# -noreset: by default the server resets whenever its last client leaves (a
# probe such as xprop or xdotool), and a client connecting meanwhile, the
# program or openbox, is refused ("could not connect to display").
start_server() {
  local size="$1" number="" stand_in="" _
  for _ in 1 2; do
    : >"$work/display"
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$work/display" \
      >"$work/xvfb.log" 2>&1 &
    pids+=($!)
    await test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    number="$(head -n1 "$work/display")"
    [ "$number" = 0 ] || break
    stand_in=$!
  done
  [ "$number" != 0 ] || fail "Xvfb found no display but :0"
  if [ -n "$stand_in" ]; then
    kill "$stand_in"
    wait "$stand_in" 2>/dev/null || true
  fi
  display=":$number"
  await test -S "/tmp/.X11-unix/X$number" || fail "no socket for $display"
  await xprop -display "$display" -root || fail "$display does not answer"
}

# One run: "none" or "openbox", the scale factor and the screen size in
# device pixels. Prints what it measured.
check() {
  local manager="$1" scale="$2" screen_w="$3" screen_h="$4" display window info left top width height extents
  local frame_left=0 frame_right=0 frame_top=0 frame_bottom=0
  start_server "${screen_w}x${screen_h}"

  if [ "$manager" = openbox ]; then
    # Its own empty settings folders: the stock theme and frame, whoever runs it.
    DISPLAY="$display" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" \
      openbox --sm-disable >"$work/openbox.log" 2>&1 &
    pids+=($!)
    await sh -c 'xprop -display "$1" -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' _ "$display" ||
      fail "openbox did not start: $(cat "$work/openbox.log")"
  fi

  [ -d "$work/runtime" ] || mkdir -m 700 "$work/runtime"
  # A sanitizer build: libxkbcommon-x11 gives strndup a counted name without
  # a terminating NUL, which strict string checks take for an overflow.
  DISPLAY="$display" QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$scale" XDG_RUNTIME_DIR="$work/runtime" \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}strict_string_checks=0" "$program" \
    >"$work/tolvane.log" 2>&1 &
  pids+=($!)
  window=""
  for _ in $(seq 200); do
    window="$(DISPLAY="$display" xdotool search --onlyvisible --name '^Tolvane$' 2>/dev/null | head -n1 || true)"
    [ -n "$window" ] && xwininfo -display "$display" -id "$window" | grep -q IsViewable && break
    window=""
    sleep 0.05
  done
  [ -n "$window" ] || fail "$manager at scale $scale: no window titled Tolvane: $(cat "$work/tolvane.log")"

  info="$(xwininfo -display "$display" -id "$window")"
  left=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
  top=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")
  width=$(awk '/Width:/ {print $2}' <<<"$info")
  height=$(awk '/Height:/ {print $2}' <<<"$info")
  if [ "$manager" = openbox ]; then
    extents="$(xprop -display "$display" -id "$window" _NET_FRAME_EXTENTS)"
    [[ "$extents" == *=* ]] || fail "openbox set no frame extents"
    IFS=', ' read -r frame_left frame_right frame_top frame_bottom <<<"${extents#*= }"
  fi

  local outer_w=$((width + frame_left + frame_right)) outer_h=$((height + frame_top + frame_bottom))
  local want_x=$(((screen_w - outer_w) / 2)) want_y=$(((screen_h - outer_h) / 2))
  local got_x=$((left - frame_left)) got_y=$((top - frame_top))
  echo "$manager at scale $scale: frame ${frame_left},${frame_right},${frame_top},${frame_bottom}," \
    "outer ${outer_w}x${outer_h} at ${got_x},${got_y}, centred is ${want_x},${want_y}"
  near() { [ $(($1 - $2)) -le 1 ] && [ $(($2 - $1)) -le 1 ]; }
  if ! near "$got_x" "$want_x" || ! near "$got_y" "$want_y"; then
    fail "$manager at scale $scale: the window is not centred"
  fi

  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  pids=()
}

check none 1 1280 800
check openbox 1 1280 800
# The scaled window needs a screen twice as large to fit.
check openbox 2 2560 1600
echo "centred within 1 pixel, with and without a window manager, and scaled by 2"
