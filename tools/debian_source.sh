#!/usr/bin/env bash
# Debian's own source package of a given version, unpacked:
#
#   tools/debian_source.sh PACKAGE VERSION DIRECTORY
#
# fetches PACKAGE=VERSION with apt-get source and unpacks it (with Debian's
# patches applied) into DIRECTORY, which must not exist yet. apt-get source
# needs deb-src entries: each of the machine's Debian entries is read again as
# deb-src, in lists of our own, so the machine's apt configuration stays as it
# is. The tree is unpacked beside DIRECTORY and renamed into place only once
# whole.
set -euo pipefail

if [ $# -ne 3 ]; then
  echo "usage: $0 PACKAGE VERSION DIRECTORY" >&2
  exit 2
fi
package=$1
version=$2
target=$3

mkdir -p "$(dirname "$target")"
work=$(mktemp -d "$(dirname "$target")/.source.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/parts" "$work/lists/partial" "$work/archives/partial"
for file in /etc/apt/sources.list.d/*.sources; do
  [ -f "$file" ] || continue
  awk '
    BEGIN { RS = ""; ORS = "\n\n" }
    /(^|\n)Types:[^\n]*deb/ && /debian/ {
      sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src")
      sub(/^\n/, "")
      print
    }' "$file" > "$work/parts/$(basename "$file")"
done
if [ -f /etc/apt/sources.list ]; then
  sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list |
    grep debian > "$work/parts/from-sources-list.list" || true
fi
apt_options=(
  -o Dir::Etc::SourceList=/dev/null
  -o Dir::Etc::SourceParts="$work/parts"
  -o Dir::State::Lists="$work/lists"
  -o Dir::Cache::Archives="$work/archives"
  -o Dir::Cache::pkgcache=
  -o Dir::Cache::srcpkgcache=
  -o APT::Sandbox::User=root
)
apt-get -qq "${apt_options[@]}" update
(cd "$work" && apt-get -qq "${apt_options[@]}" --download-only source "$package=$version")
(cd "$work" && dpkg-source --no-check -x "${package}"_*.dsc tree > dpkg-source.log 2>&1)
rm -rf "$target"
mv "$work/tree" "$target"
