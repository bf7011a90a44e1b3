#!/usr/bin/env bash
# Makes a wine prefix ready for the Windows program and its tests:
# wine_prefix.sh PREFIX. Creates the prefix when missing (wineboot), and adds
# what it needs beyond wine's own:
#  - a Chinese font: WenQuanYi Micro Hei from Debian's package, copied into
#    the prefix's Fonts folder and registered there, with Windows' own first
#    choice for Chinese, Microsoft YaHei UI, made to stand for it;
#  - Qt Test's output on the standard output: Qt writes to the debugger
#    where it sees no console, and wine hands Windows programs no QT_
#    variable of Linux, so the setting goes into the prefix's environment.
# Leaves the prefix's wineserver running for the programs that follow.
set -uo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 PREFIX" >&2
  exit 2
fi
here=$(dirname "$0")
prefix=$1
font=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc
fonts=$prefix/drive_c/windows/Fonts
reg=$prefix/tolvane.reg

[ -f "$font" ] || { echo "$font is missing (Debian package fonts-wqy-microhei)" >&2; exit 1; }
"$here/wine_run.sh" "$prefix" wineboot --init > /dev/null 2>&1 || {
  echo "wine cannot create or start the prefix $prefix" >&2
  exit 1
}
[ -f "$reg" ] && cmp -s "$font" "$fonts/wqy-microhei.ttc" && exit 0

mkdir -p "$fonts"
cp "$font" "$fonts/wqy-microhei.ttc"
printf '%s\r\n' 'REGEDIT4' '' \
  '[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\Fonts]' \
  '"WenQuanYi Micro Hei & WenQuanYi Micro Hei Mono (TrueType)"="wqy-microhei.ttc"' '' \
  '[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]' \
  '"Microsoft YaHei UI"="WenQuanYi Micro Hei"' '' \
  '[HKEY_CURRENT_USER\Environment]' \
  '"QT_FORCE_STDERR_LOGGING"="1"' > "$reg.part"
windows_name=$("$here/wine_run.sh" "$prefix" winepath -w "$reg.part" | tr -d '\r')
"$here/wine_run.sh" "$prefix" regedit /S "$windows_name" && mv "$reg.part" "$reg"
