# shellcheck shell=bash disable=SC2154
# Sourced by every script that runs windows on an X display of its own (the
# X11 checks, the Windows program's check and the Windows test run): a
# private Xvfb and openbox. The caller defines `fail`, which reports what
# went wrong (it may end the script; if it returns, so does the function, with
# status 1), a scratch folder `work` and an array `pids` of processes to end
# on exit.

# For the X11 checks of the Linux program, which define `root`, `program`
# and a `fail` that ends the script: checks their tools and the program,
# makes `work` and `pids`, and ends those processes and removes `work` on
# exit.
begin_x_check() {
  local tool
  for tool in Xvfb openbox xdotool xwininfo xprop; do
    command -v "$tool" >/dev/null || fail "$tool is missing (apt-get install xvfb openbox xdotool x11-utils)"
  done
  [ -x "$program" ] || fail "build the program first ($program)"
  work="$(mktemp -d)"
  pids=()
  trap end_x_check EXIT
  trap 'exit 130' INT TERM HUP PIPE
}

end_x_check() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}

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
    await test -s "$work/display" || { fail "Xvfb did not start: $(cat "$work/xvfb.log")"; return 1; }
    number="$(head -n1 "$work/display")"
    [ "$number" = 0 ] || break
    stand_in=$!
  done
  [ "$number" != 0 ] || { fail "Xvfb found no display but :0"; return 1; }
  if [ -n "$stand_in" ]; then
    kill "$stand_in"
    wait "$stand_in" 2>/dev/null || true
  fi
  display=":$number"
  await test -S "/tmp/.X11-unix/X$number" || { fail "no socket for $display"; return 1; }
  await xprop -display "$display" -root || { fail "$display does not answer"; return 1; }
}

# openbox on `display`, with its own empty settings folders: the stock theme,
# frame and title layout, whoever runs it.
start_openbox() {
  DISPLAY="$display" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" \
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
  pids+=($!)
  # shellcheck disable=SC2016 # expanded by the inner shell
  await sh -c 'xprop -display "$1" -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' _ "$display" ||
    { fail "openbox did not start: $(cat "$work/openbox.log")"; return 1; }
}
