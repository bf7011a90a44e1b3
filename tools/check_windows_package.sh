#!/usr/bin/env bash
# Checks the zip that Windows users download, as they would unpack it:
# check_windows_package.sh ZIP OBJDUMP.
#  - it holds tolvane.exe and 说明.txt, nothing else, the names flagged as
#    UTF-8 so that Windows shows the Chinese one;
#  - the note is UTF-8 with its mark, CRLF lines, and names this version;
#  - the program is a 64-bit GUI program (no console window) that imports
#    nothing but DLLs every Windows has: no Qt, no MinGW runtime;
#  - its resources hold the icon and the version information.
set -uo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 ZIP OBJDUMP" >&2
  exit 2
fi
zip=$1
objdump=$2
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

[ -f "$zip" ] || { echo "FAIL: $zip is missing"; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/tolvane-zip.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The names from the zip's central directory; a name beyond ASCII must carry
# the UTF-8 flag (bit 11), or Windows reads it in the old DOS code page.
entries=$(python3 - "$zip" << 'EOF'
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    for info in z.infolist():
        unflagged = not info.filename.isascii() and not info.flag_bits & 0x800
        print(info.filename + (" (not flagged as UTF-8)" if unflagged else ""))
EOF
)
expected=$(printf '%s\n' "tolvane.exe" "说明.txt")
if [ "$(sort <<< "$entries")" != "$(sort <<< "$expected")" ]; then
  fail "the zip holds:"$'\n'"$entries"$'\n'"expected:"$'\n'"$expected"
fi
unzip -q "$zip" -d "$work" || fail "unzip failed"

note=$work/说明.txt
exe=$work/tolvane.exe
version=$(basename "$zip" | sed -n 's/^tolvane-\(.*\)-windows-x86_64\.zip$/\1/p')
if [ -f "$note" ]; then
  [ "$(head -c 3 "$note" | od -An -tx1 | tr -d ' ')" = efbbbf ] || fail "说明.txt has no UTF-8 mark"
  lines=$(wc -l < "$note")
  crlf=$(grep -c $'\r$' "$note")
  [ "$lines" -gt 0 ] && [ "$crlf" = "$lines" ] || fail "说明.txt: $crlf of $lines lines end in CRLF"
  grep -q "Tolvane $version" "$note" || fail "说明.txt does not name version $version"
  grep -q 'tolvane.exe' "$note" || fail "说明.txt does not say how to start tolvane.exe"
else
  fail "说明.txt is missing"
fi

if [ -f "$exe" ]; then
  headers=$("$objdump" -p "$exe")
  grep -q '^Magic[[:space:]]*020b' <<< "$headers" || fail "tolvane.exe is not a 64-bit (PE32+) program"
  grep -q '^Subsystem[[:space:]].*(Windows GUI)' <<< "$headers" ||
    fail "tolvane.exe is not a GUI program: $(grep '^Subsystem' <<< "$headers")"
  # DLLs that ship with every Windows 10 and 11.
  system_dlls='advapi32 comctl32 comdlg32 d3d11 d3d12 d3d9 dwmapi dwrite dxgi gdi32 imm32
    kernel32 mpr msvcrt netapi32 ole32 oleaut32 setupapi shcore shell32 shlwapi user32
    userenv uxtheme version winmm winspool.drv ws2_32 wtsapi32 authz'
  imports=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<< "$headers" | tr 'A-Z' 'a-z' | sed 's/\.dll$//' |
    sort -u)
  [ -n "$imports" ] || fail "objdump lists no imports of tolvane.exe"
  for dll in $imports; do
    # api-ms-win-*: the API sets by which Windows 8 and later name parts of
    # their own DLLs.
    case $dll in
    api-ms-win-*) continue ;;
    esac
    grep -qw -- "$dll" <<< "$system_dlls" || fail "tolvane.exe imports $dll.dll, not a Windows DLL"
  done
  echo "imports: $(paste -sd ' ' <<< "$imports")"
  # The icon and the version information, in the UTF-16 the resources hold.
  strings -el "$exe" | grep -qx 'OriginalFilename' || fail "tolvane.exe has no version information"
  strings -el "$exe" | grep -qx "$version" || fail "the version information lacks $version"
  # Resource types at the top of the .rsrc table: 3 an icon, 14 the icon
  # group Explorer shows, 16 the version.
  types=$(sed -n '/The .rsrc Resource Directory section/,$p' <<< "$headers" |
    sed -n 's/^[0-9a-f]\{3\}   Entry: ID: 0x0*\([0-9a-f]*\),.*/\1/p')
  for type in 3 e 10; do
    grep -qx "$type" <<< "$types" || fail "tolvane.exe has no resource of type 0x$type"
  done
else
  fail "tolvane.exe is missing"
fi

[ "$failed" = 0 ] && echo "the package holds a self-contained tolvane.exe and its note"
exit $failed
