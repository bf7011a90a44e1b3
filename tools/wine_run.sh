#!/usr/bin/env bash
# Runs a Windows program under wine in the given prefix (created on first
# use): wine_run.sh PREFIX PROGRAM [ARGUMENTS...]. The program's exit status
# is this script's.
#
# wine's helper processes inherit the program's output and keep it open long
# after the program has ended, so a pipe would not see its end: the program
# writes to files, shown once it has finished.
set -uo pipefail

if [ $# -lt 2 ]; then
  echo "usage: $0 PREFIX PROGRAM [ARGUMENTS...]" >&2
  exit 2
fi
prefix=$1
shift

wine=${WINE:-}
if [ -z "$wine" ]; then
  for candidate in wine64 wine /usr/lib/wine/wine64; do
    if command -v "$candidate" > /dev/null; then
      wine=$(command -v "$candidate")
      break
    fi
  done
fi
if [ -z "$wine" ]; then
  echo "$0: wine is not installed (Debian package wine64)" >&2
  exit 2
fi

mkdir -p "$prefix"
export WINEPREFIX
WINEPREFIX=$(cd "$prefix" && pwd)
export WINEDEBUG=${WINEDEBUG:--all}

out=$(mktemp "${TMPDIR:-/tmp}/wine_run.out.XXXXXX")
err=$(mktemp "${TMPDIR:-/tmp}/wine_run.err.XXXXXX")
trap 'rm -f "$out" "$err"' EXIT
"$wine" "$@" > "$out" 2> "$err" < /dev/null
status=$?
cat "$out"
cat "$err" >&2
exit $status
