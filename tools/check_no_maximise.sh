#!/usr/bin/env bash
# Checks under openbox on a private Xvfb screen that the window can be
# minimised but neither maximised nor resized: the hints the program sends
# (_MOTIF_WM_HINTS without the maximise function or button, WM_NORMAL_HINTS
# with equal minimum and maximum sizes), what openbox makes of them
# (_NET_WM_ALLOWED_ACTIONS), and a double click on the title bar, which
# openbox answers by maximising any window that allows it.
#
# openbox 3.6 still draws a disabled maximise button when, as in its stock
# title layout (NLIMC), the minimise button stands between it and the title;
# a click on it does nothing. No hint removes it while the window keeps its
# minimise button.
#
#   tools/check_no_maximise.sh         (TOLVANE=path/to/tolvane to pick a build)
#
# CTest runs it as window_not_maximisable (label x11) where these tools are
# installed. Needs: xvfb (Xvfb), openbox, xdotool, x11-utils (xwininfo, xprop).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
program="${TOLVANE:-$root/build/app/tolvane}"

fail() { echo "check_no_maximise: $*" >&2; exit 1; }
# shellcheck source=tools/x_server.sh
. "$root/tools/x_server.sh"
begin_x_check

start_server 1280x800
start_openbox
export DISPLAY="$display"

mkdir -m 700 "$work/runtime"
QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/runtime" \
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}strict_string_checks=0" "$program" \
  >"$work/tolvane.log" 2>&1 &
pids+=($!)
window=""
for _ in $(seq 200); do
  window="$(xdotool search --onlyvisible --name '^Tolvane$' 2>/dev/null | head -n1 || true)"
  [ -n "$window" ] && xprop -id "$window" _NET_WM_ALLOWED_ACTIONS | grep -q '=' && break
  window=""
  sleep 0.05
done
[ -n "$window" ] || fail "no window titled Tolvane: $(cat "$work/tolvane.log")"

# _MOTIF_WM_HINTS: flags, functions, decorations, ... (maximise: 0x10, 0x40).
read -r flags functions decorations _ <<<"$(xprop -id "$window" _MOTIF_WM_HINTS |
  sed -n 's/.*= //p' | tr -d ',')"
[ -n "${flags:-}" ] || fail "no _MOTIF_WM_HINTS"
(( (flags & 1) && !(functions & 1) && !(functions & 0x10) )) ||
  fail "the motif hints allow maximising (functions $functions)"
(( (flags & 2) && !(decorations & 1) && !(decorations & 0x40) )) ||
  fail "the motif hints ask for a maximise button (decorations $decorations)"
(( functions & 0x8 )) || fail "the motif hints leave out minimising"

hints="$(xprop -id "$window" WM_NORMAL_HINTS)"
minimum="$(sed -n 's/.*minimum size: //p' <<<"$hints")"
maximum="$(sed -n 's/.*maximum size: //p' <<<"$hints")"
if [ -z "$minimum" ] || [ "$minimum" != "$maximum" ]; then
  fail "the size hints let the window be resized (minimum $minimum, maximum $maximum)"
fi

actions="$(xprop -id "$window" _NET_WM_ALLOWED_ACTIONS)"
for refused in _NET_WM_ACTION_MAXIMIZE_HORZ _NET_WM_ACTION_MAXIMIZE_VERT _NET_WM_ACTION_RESIZE; do
  [[ "$actions" != *"$refused"* ]] || fail "openbox allows $refused"
done
[[ "$actions" == *_NET_WM_ACTION_MINIMIZE* ]] || fail "openbox does not allow minimising"

# A double click on the middle of the title bar.
geometry() { xwininfo -id "$window" | awk '/Absolute|Width:|Height:/ {print $NF}' | tr '\n' ' '; }
before="$(geometry)"
read -r left top width _ <<<"$before"
IFS=', ' read -r frame_left frame_right frame_top _ <<<"$(xprop -id "$window" _NET_FRAME_EXTENTS |
  sed -n 's/.*= //p')"
xdotool mousemove $((left - frame_left + (width + frame_left + frame_right) / 2)) \
  $((top - frame_top / 2)) click --repeat 2 --delay 80 1
sleep 0.5
after="$(geometry)"
[ "$before" = "$after" ] || fail "a double click on the title bar changed the window: $before -> $after"
[[ "$(xprop -id "$window" _NET_WM_STATE)" != *MAXIMIZED* ]] || fail "the window was maximised"

echo "no maximise: motif functions $functions, decorations $decorations, size $minimum fixed," \
  "openbox allows no maximising, the title bar's double click left it at $after"
