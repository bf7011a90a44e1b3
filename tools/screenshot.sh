#!/usr/bin/env bash
# Starts the program on a private Xvfb display, saves a picture of its window
# to docs/screenshot.png (or the path given), checks that the window is titled
# "Tolvane" with a 516 x 417 client area, centred, then clicks the exit button
# and checks that the program ends with exit code 0.
#
# TOLVANE_SCALE=1.5 (or 2) runs it on a screen scaled by that factor: Qt's
# QT_SCALE_FACTOR, a screen that much larger, and every expected size and
# position multiplied by it (within a pixel where the product is fractional).
#
# Needs: xvfb (Xvfb), imagemagick (import), xdotool, x11-utils (xwininfo, xdpyinfo).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
program="${TOLVANE:-$root/build/app/tolvane}"
out="${1:-$root/docs/screenshot.png}"
display=":${TOLVANE_DISPLAY:-97}"
scale="${TOLVANE_SCALE:-1}"
# The nearest whole device pixel of a logical size at this scale.
scaled() { awk -v v="$1" -v s="$scale" 'BEGIN { printf "%d", v * s + 0.5 }'; }
tolerance=$([ "$scale" = 1 ] && echo 0 || echo 1)
near() { [ "$1" -ge $(($2 - tolerance)) ] && [ "$1" -le $(($2 + tolerance)) ]; }
screen_w=$(scaled 1024)
screen_h=$(scaled 768)

for tool in Xvfb import xdotool xwininfo; do
  command -v "$tool" >/dev/null || { echo "screenshot: $tool is missing" >&2; exit 1; }
done
[ -x "$program" ] || { echo "screenshot: build the program first ($program)" >&2; exit 1; }

Xvfb "$display" -screen 0 "${screen_w}x${screen_h}x24" -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done

DISPLAY="$display" QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$scale" "$program" &
app=$!

window=""
for _ in $(seq 100); do
  window="$(DISPLAY="$display" xdotool search --onlyvisible --name '^Tolvane$' 2>/dev/null | head -n1 || true)"
  [ -n "$window" ] && DISPLAY="$display" xwininfo -id "$window" | grep -q 'IsViewable' && break
  sleep 0.1
done
[ -n "$window" ] || { echo "screenshot: no window titled Tolvane" >&2; kill "$app"; exit 1; }
sleep 1 # let the first paint finish

info="$(DISPLAY="$display" xwininfo -id "$window")"
width=$(awk '/Width:/ {print $2}' <<<"$info")
height=$(awk '/Height:/ {print $2}' <<<"$info")
left=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
top=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")
echo "window $window: ${width}x${height} at $left,$top"
near "$width" "$(scaled 516)" && near "$height" "$(scaled 417)" \
  || { echo "screenshot: client area is not 516 x 417 logical pixels" >&2; exit 1; }
near "$left" "$(scaled $(((1024 - 516) / 2)))" && near "$top" "$(scaled $(((768 - 417) / 2)))" \
  || { echo "screenshot: window is not centred" >&2; exit 1; }

mkdir -p "$(dirname "$out")"
DISPLAY="$display" import -window "$window" "$out"
echo "saved $out"

# The exit button sits at 408,384 (75 x 25) in the client area.
DISPLAY="$display" xdotool mousemove --window "$window" "$(scaled 445)" "$(scaled 396)" click 1
status=0
wait "$app" || status=$?
echo "program ended with exit code $status"
[ "$status" -eq 0 ]
