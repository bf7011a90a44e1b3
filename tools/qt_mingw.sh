#!/usr/bin/env bash
# A static Qt 6 for 64-bit Windows (MinGW-w64, posix threads), built from
# Debian's own qt6-base source of the host Qt's version, so the host's moc,
# rcc and uic serve the cross build.
#
#   tools/qt_mingw.sh           builds it when missing, then prints its prefix
#   tools/qt_mingw.sh --prefix  prints the prefix only
#
# The build lands in a folder outside the clone, named by the Qt version and
# a hash of this script's options, so every clone and CI run on the machine
# shares it. It is built beside that folder and renamed into place only once
# installed: a folder of that name is always a whole build. An interrupted
# build resumes from its build tree on the next run.
#
# Settings from the environment: TOLVANE_QT_CACHE (default
# /var/cache/tolvane, or ~/.cache/tolvane where that cannot be made), JOBS
# (default nproc), NICE (default 10).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

cache=${TOLVANE_QT_CACHE:-/var/cache/tolvane}
# Without root, the user's own cache.
if [ -z "${TOLVANE_QT_CACHE:-}" ] && ! mkdir -p "$cache" 2> /dev/null; then
  cache=${XDG_CACHE_HOME:-$HOME/.cache}/tolvane
fi
jobs=${JOBS:-$(nproc)}
niceness=${NICE:-10}

# The host Qt's version, without the Debian revision: 6.4.2+dfsg-10 -> 6.4.2.
host_package=qt6-base-dev
host_version=$(dpkg-query -W -f='${Version}' "$host_package")
qt_version=${host_version%%+*}
qt_version=${qt_version%%-*}
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH 2> /dev/null || gcc -print-multiarch)

# Only what the program and its tests use: Core, Gui, Widgets, PrintSupport
# and Test, with the windows and offscreen platform plugins. Everything else
# is off, which also shortens the cold build.
#  - tabletevent: Debian's source leaves out the bundled wintab header.
#  - dynamicgl: the windows plugin compiles its dynamic-GL branch even with
#    opengl off, and fails.
#  - directwrite: its font engine is compiled only with direct2d, yet
#    PrintSupport calls it whenever directwrite is on; the program links
#    only with both off. Qt draws text with GDI then, as by default.
options=(
  -DBUILD_SHARED_LIBS=OFF
  -DCMAKE_BUILD_TYPE=Release
  -DQT_BUILD_EXAMPLES=OFF
  -DQT_BUILD_TESTS=OFF
  -DQT_BUILD_BENCHMARKS=OFF
  -DQT_GENERATE_SBOM=OFF
  -DFEATURE_static_runtime=ON
  -DFEATURE_sql=OFF
  -DFEATURE_network=OFF
  -DFEATURE_dbus=OFF
  -DFEATURE_concurrent=OFF
  -DFEATURE_xml=OFF
  -DFEATURE_opengl=OFF
  -DFEATURE_dynamicgl=OFF
  -DFEATURE_vulkan=OFF
  -DFEATURE_icu=OFF
  -DFEATURE_tabletevent=OFF
  -DFEATURE_direct2d=OFF
  -DFEATURE_direct2d1_1=OFF
  -DFEATURE_directwrite=OFF
  -DFEATURE_directwrite3=OFF
  -DFEATURE_gif=OFF
  -DFEATURE_ico=OFF
  -DFEATURE_jpeg=OFF
  -DFEATURE_png=ON
  -DFEATURE_system_zlib=OFF
  -DFEATURE_system_png=OFF
  -DFEATURE_system_pcre2=OFF
  -DFEATURE_system_harfbuzz=OFF
  -DFEATURE_system_freetype=OFF
  -DFEATURE_system_doubleconversion=OFF
  -DFEATURE_zstd=OFF
  -DFEATURE_textmarkdownreader=OFF
  -DFEATURE_textmarkdownwriter=OFF
  -DFEATURE_sessionmanager=OFF
  -DFEATURE_sql_sqlite=OFF
  -DFEATURE_qmake=OFF
  -DFEATURE_style_fusion=ON
)

# The compiler belongs to the build as much as the options.
compiler_version=$(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix 2> /dev/null || echo unknown)
hash=$(printf '%s\n' "$host_version" "$compiler_version" "${options[@]}" | sha256sum | cut -c1-12)
name=qt-$qt_version-mingw-static-$hash
prefix=$cache/$name

if [ "${1:-}" = --prefix ]; then
  echo "$prefix"
  exit 0
fi
if [ -f "$prefix/lib/cmake/Qt6/qt.toolchain.cmake" ]; then
  echo "$prefix"
  exit 0
fi

step() {
  printf '== qt_mingw: %s\n' "$*" >&2
}

mkdir -p "$cache"

# ---- Source: Debian's qt6-base of the host's version ---------------------------

source_dir=$cache/qt6-base-$host_version
if [ ! -f "$source_dir/CMakeLists.txt" ]; then
  step "fetching Debian's qt6-base $host_version source"
  "$root/tools/debian_source.sh" qt6-base "$host_version" "$source_dir"
fi

# ---- Configure, build, install ---------------------------------------------------

build=$cache/$name.build
stage=$cache/$name.stage
toolchain=$root/cmake/toolchains/x86_64-w64-mingw32.cmake

if [ ! -f "$build/build.ninja" ]; then
  step "configuring $name"
  rm -rf "$build"
  mkdir -p "$build"
  (cd "$build" && nice -n "$niceness" cmake -G Ninja "$source_dir" \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$multiarch/cmake" \
    "${options[@]}" > "$build/configure.log" 2>&1) || {
    tail -n 60 "$build/configure.log" >&2
    rm -f "$build/build.ninja"
    exit 1
  }
fi

step "building $name with $jobs jobs (log $build/build.log)"
started=$SECONDS
if ! nice -n "$niceness" cmake --build "$build" -j "$jobs" > "$build/build.log" 2>&1; then
  grep -B 5 -A 20 -m 3 'error' "$build/build.log" >&2 || tail -n 60 "$build/build.log" >&2
  exit 1
fi
step "built in $((SECONDS - started)) s"

rm -rf "$stage"
DESTDIR=$stage cmake --install "$build" > /dev/null
mv "$stage$prefix" "$prefix"
rm -rf "$stage" "$build"
step "installed $prefix"
echo "$prefix"
