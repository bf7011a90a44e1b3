#!/usr/bin/env bash
# Checks that the window opens centred on the desktop with its frame and
# title bar: on a private Xvfb screen without a window manager and again
# under openbox, the frame's top-left corner must lie within 1 pixel of
# ((screen size - outer size) / 2), the outer size being the client area
# plus the frame extents the manager reports.
#
#   tools/check_centring.sh            (TOLVANE=path/to/tolvane to pick a build)
#
# CTest runs it as window_centred (label x11) where these tools are installed.
#
# Needs: xvfb (Xvfb), openbox, xdotool, x11-utils (xwininfo, xprop).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
program="${TOLVANE:-$root/build/app/tolvane}"
screen_w=1280
screen_h=800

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

# One run: "none" or "openbox". Prints what it measured.
check() {
  local manager="$1" display window info left top width height extents
  local frame_left=0 frame_right=0 frame_top=0 frame_bottom=0
  # -displayfd picks a free display, so parallel runs never meet.
  Xvfb -displayfd 3 -screen 0 "${screen_w}x${screen_h}x24" -nolisten tcp 3>"$work/display" \
    >"$work/xvfb.log" 2>&1 &
  pids+=($!)
  await test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  display=":$(head -n1 "$work/display")"
  : >"$work/display"

  if [ "$manager" = openbox ]; then
    # Its own empty settings folders: the stock theme and frame, whoever runs it.
    DISPLAY="$display" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" \
      openbox --sm-disable >"$work/openbox.log" 2>&1 &
    pids+=($!)
    await env DISPLAY="$display" sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
      fail "openbox did not start: $(cat "$work/openbox.log")"
  fi

  [ -d "$work/runtime" ] || mkdir -m 700 "$work/runtime"
  # A sanitizer build: libxkbcommon-x11 gives strndup a counted name without
  # a terminating NUL, which strict string checks take for an overflow.
  DISPLAY="$display" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/runtime" \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}strict_string_checks=0" "$program" \
    >"$work/tolvane.log" 2>&1 &
  pids+=($!)
  window=""
  for _ in $(seq 200); do
    window="$(DISPLAY="$display" xdotool search --onlyvisible --name '^Tolvane$' 2>/dev/null | head -n1 || true)"
    [ -n "$window" ] && DISPLAY="$display" xwininfo -id "$window" | grep -q IsViewable && break
    window=""
    sleep 0.05
  done
  [ -n "$window" ] || fail "$manager: no window titled Tolvane: $(cat "$work/tolvane.log")"

  info="$(DISPLAY="$display" xwininfo -id "$window")"
  left=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
  top=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")
  width=$(awk '/Width:/ {print $2}' <<<"$info")
  height=$(awk '/Height:/ {print $2}' <<<"$info")
  if [ "$manager" = openbox ]; then
    extents="$(DISPLAY="$display" xprop -id "$window" _NET_FRAME_EXTENTS)"
    [[ "$extents" == *=* ]] || fail "openbox set no frame extents"
    IFS=', ' read -r frame_left frame_right frame_top frame_bottom <<<"${extents#*= }"
  fi

  local outer_w=$((width + frame_left + frame_right)) outer_h=$((height + frame_top + frame_bottom))
  local want_x=$(((screen_w - outer_w) / 2)) want_y=$(((screen_h - outer_h) / 2))
  local got_x=$((left - frame_left)) got_y=$((top - frame_top))
  echo "$manager: frame ${frame_left},${frame_right},${frame_top},${frame_bottom}," \
    "outer ${outer_w}x${outer_h} at ${got_x},${got_y}, centred is ${want_x},${want_y}"
  near() { [ $(($1 - $2)) -le 1 ] && [ $(($2 - $1)) -le 1 ]; }
  if ! near "$got_x" "$want_x" || ! near "$got_y" "$want_y"; then
    fail "$manager: the window is not centred"
  fi

  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  pids=()
}

check none
check openbox
echo "centred within 1 pixel, with and without a window manager"
