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
# shellcheck source=tools/x_server.sh
. "$root/tools/x_server.sh"
begin_x_check

# One run: "none" or "openbox", the scale factor and the screen size in
# device pixels. Prints what it measured.
check() {
  local manager="$1" scale="$2" screen_w="$3" screen_h="$4" display window info left top width height extents
  local frame_left=0 frame_right=0 frame_top=0 frame_bottom=0
  start_server "${screen_w}x${screen_h}"

  if [ "$manager" = openbox ]; then
    start_openbox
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
