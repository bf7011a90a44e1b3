#!/usr/bin/env bash
# A static SQLite for 64-bit Windows (MinGW-w64), built from Debian's own
# sqlite3 source of the host's libsqlite3-dev version, as the Qt is taken.
#
#   tools/sqlite_mingw.sh           builds it when missing, then prints its prefix
#   tools/sqlite_mingw.sh --prefix  prints the prefix only
#
# The prefix (include/sqlite3.h, lib/libsqlite3.a) lands beside the static Qt
# in /var/cache/tolvane (TOLVANE_QT_CACHE), named by the version and a hash
# of the compiler and its options, so every clone and CI run on the machine
# shares it. The source tree makes the one-file amalgamation with the host's
# tclsh; compiling that takes well under a minute. The prefix is assembled
# beside its place and renamed into it once whole.
#
# Settings from the environment: TOLVANE_QT_CACHE, NICE (default 10).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

cache=${TOLVANE_QT_CACHE:-/var/cache/tolvane}
if [ -z "${TOLVANE_QT_CACHE:-}" ] && ! mkdir -p "$cache" 2> /dev/null; then
  cache=${XDG_CACHE_HOME:-$HOME/.cache}/tolvane
fi
niceness=${NICE:-10}

# The host's own architecture: with the arm64 one installed beside it for
# the cross build, the package alone names two.
host_version=$(dpkg-query -W -f='${Version}' "libsqlite3-dev:$(dpkg --print-architecture)")
sqlite_version=${host_version%%-*}

compiler=x86_64-w64-mingw32-gcc-posix
# Threads as SQLite defaults (serialized); no loading of extensions, which
# the program never does; double-quoted strings are not taken for names.
options=(
  -O2
  -DSQLITE_THREADSAFE=1
  -DSQLITE_OMIT_LOAD_EXTENSION
  -DSQLITE_DQS=0
)
compiler_version=$(dpkg-query -W -f='${Version}' gcc-mingw-w64-x86-64-posix 2> /dev/null || echo unknown)
hash=$(printf '%s\n' "$host_version" "$compiler_version" "${options[@]}" | sha256sum | cut -c1-12)
prefix=$cache/sqlite-$sqlite_version-mingw-$hash

if [ "${1:-}" = --prefix ]; then
  echo "$prefix"
  exit 0
fi
if [ -f "$prefix/lib/libsqlite3.a" ]; then
  echo "$prefix"
  exit 0
fi

step() {
  printf '== sqlite_mingw: %s\n' "$*" >&2
}

mkdir -p "$cache"
source_dir=$cache/sqlite3-$host_version
if [ ! -f "$source_dir/configure" ]; then
  step "fetching Debian's sqlite3 $host_version source"
  "$root/tools/debian_source.sh" sqlite3 "$host_version" "$source_dir"
fi

work=$(mktemp -d "$cache/.sqlite.XXXXXX")
trap 'rm -rf "$work"' EXIT
step "making the amalgamation of $sqlite_version"
mkdir -p "$work/tree"
(cd "$work/tree" && nice -n "$niceness" "$source_dir/configure" --disable-tcl > "$work/configure.log" 2>&1 &&
  nice -n "$niceness" make sqlite3.c sqlite3.h > "$work/make.log" 2>&1) || {
  tail -n 40 "$work/configure.log" "$work/make.log" >&2 2> /dev/null
  exit 1
}

step "compiling it with $compiler"
mkdir -p "$work/prefix/include" "$work/prefix/lib"
nice -n "$niceness" "$compiler" "${options[@]}" -c "$work/tree/sqlite3.c" -o "$work/sqlite3.o"
x86_64-w64-mingw32-ar rcs "$work/prefix/lib/libsqlite3.a" "$work/sqlite3.o"
cp "$work/tree/sqlite3.h" "$work/prefix/include/"
rm -rf "$prefix"
mv "$work/prefix" "$prefix"
step "installed $prefix"
echo "$prefix"
