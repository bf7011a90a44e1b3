#!/usr/bin/env bash
# The real tolvane.exe under wine, met as a user meets it, on an X display of
# its own under openbox: check_windows_window.sh EXE WINEPREFIX [PICTURE]
#  - a window titled "Tolvane" appears, with a client area of 516 x 417;
#  - the window manager is offered no way to maximise or resize it;
#  - typing into the piece width (Tab from the page tabs to the fifth field,
#    as the keyboard order goes, then a 0 after its 210) changes the result
#    line, and deleting the 0 again brings back the very same pixels;
#  - Alt+F4 ends the program with exit code 0.
# PICTURE, when given, receives the window as it opened, for the README.
# Needs Xvfb, openbox, xdotool, xwininfo, xprop and ImageMagick.
set -uo pipefail
# shellcheck source=tools/x_server.sh
source "$(dirname "$0")/x_server.sh"

if [ $# -lt 2 ]; then
  echo "usage: $0 EXE WINEPREFIX [PICTURE]" >&2
  exit 2
fi
exe=$(realpath "$1")
export WINEPREFIX
WINEPREFIX=$(realpath "$2")
picture=${3:-}
export WINEDEBUG=${WINEDEBUG:--all}
wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)

work=$(mktemp -d "${TMPDIR:-/tmp}/tolvane-wine-window.XXXXXX")
pids=()
program_pid=
cleanup() {
  local pid
  for pid in $program_pid "${pids[@]}"; do kill "$pid" 2> /dev/null; done
  wait 2> /dev/null
  rm -rf "$work"
}
trap cleanup EXIT

failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

start_server 1024x768 && start_openbox || exit 1
export DISPLAY=$display

"$wine" "$exe" > "$work/program.log" 2>&1 &
program_pid=$!

# The window, once it is mapped: wine may map helper windows first.
id=
for _ in $(seq 300); do
  id=$(xdotool search --onlyvisible --name '^Tolvane$' 2> /dev/null | head -n 1)
  [ -n "$id" ] && break
  kill -0 "$program_pid" 2> /dev/null || break
  sleep 0.2
done
if [ -z "$id" ]; then
  cat "$work/program.log"
  echo "FAIL: no window titled Tolvane appeared"
  exit 1
fi
# Let the first painting finish.
sleep 2

size=$(xwininfo -id "$id" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')
[ "$size" = 516x417 ] || fail "the client area is $size, not 516x417"
echo "client area: $size"

# openbox lists what it lets the user do with the window.
actions=$(xprop -id "$id" _NET_WM_ALLOWED_ACTIONS 2> /dev/null)
grep -q '_NET_WM_ACTION_MINIMIZE' <<< "$actions" || fail "the window cannot be minimised: $actions"
if grep -q '_NET_WM_ACTION_MAXIMIZE\|_NET_WM_ACTION_RESIZE' <<< "$actions"; then
  fail "the window may be maximised or resized: $actions"
fi

shot() {
  import -window "$id" "$work/$1.png" 2> /dev/null || fail "cannot photograph the window"
}
# The strip of the page below the preview and right of the button: the
# result line and the hint under it, and nothing the typing itself changes.
band() {
  convert "$work/$1.png" -crop 370x55+140+322 +repage "$work/$1-band.png"
}
differing() {
  compare -metric AE "$work/$1-band.png" "$work/$2-band.png" null: 2>&1 | cut -d' ' -f1
}

shot opened
[ -z "$picture" ] || cp "$work/opened.png" "$picture"
xdotool windowactivate --sync "$id" 2> /dev/null || xdotool windowfocus --sync "$id"
sleep 0.5
# From the page tabs: Button1, Edit1, Edit2, Edit3, Edit4. A width typed
# anew would pass through one digit, which asks to confirm a layout of that
# many pieces: 210 becomes 2100 instead.
xdotool key --delay 100 Tab Tab Tab Tab Tab End
xdotool type --delay 150 0
sleep 1
shot typed
xdotool key --delay 100 BackSpace
sleep 1
shot typed-back

band opened
band typed
band typed-back
changed=$(differing opened typed)
restored=$(differing opened typed-back)
echo "result line: $changed pixels changed by width 2100, $restored left after 210 again"
[ "${changed:-0}" -gt 50 ] 2> /dev/null || fail "typing a piece width did not change the result line"
[ "$restored" = 0 ] || fail "typing the old width back did not bring back the old result line"

xdotool key alt+F4
status=
for _ in $(seq 100); do
  if ! kill -0 "$program_pid" 2> /dev/null; then
    wait "$program_pid"
    status=$?
    break
  fi
  sleep 0.2
done
program_pid_left=$program_pid
program_pid=
if [ -z "$status" ]; then
  kill "$program_pid_left" 2> /dev/null
  fail "Alt+F4 did not end the program"
elif [ "$status" != 0 ]; then
  fail "the program ended with exit code $status"
fi

[ "$failed" = 0 ] && echo "tolvane.exe opened, computed and closed under wine"
exit $failed
