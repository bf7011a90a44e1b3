# Sourced by the scripts that run windows on an X display of their own.
#
# start_private_display SIZE: starts Xvfb with a screen of SIZE (for example
# 1280x1024) on a free display from :10 up, never on a display a desktop may
# use, and waits until it accepts clients. Sets DISPLAY, exported, and
# private_display_pid; returns 1 when no display could be started.
start_private_display() {
  local size=$1 fifo number ready
  fifo=$(mktemp -u "${TMPDIR:-/tmp}/tolvane-display.XXXXXX")
  mkfifo "$fifo" || return 1
  for number in $(shuf -i 10-99); do
    [ -e "/tmp/.X$number-lock" ] && continue
    Xvfb ":$number" -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3> "$fifo" > /dev/null 2>&1 &
    private_display_pid=$!
    ready=
    read -r -t 30 ready < "$fifo"
    if [ "$ready" = "$number" ]; then
      rm -f "$fifo"
      export DISPLAY=:$number
      return 0
    fi
    # Another server took the number first.
    kill "$private_display_pid" 2> /dev/null
    wait "$private_display_pid" 2> /dev/null
  done
  rm -f "$fifo"
  private_display_pid=
  return 1
}
