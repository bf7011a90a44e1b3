#!/usr/bin/env bash
# Builds the Windows installer: build_msi.sh EXE ICON VERSION MSI.
# wixl makes the package from tolvane.wxs beside this script; its tables
# then get the Chinese code page (936, as Windows reads a Simplified Chinese
# package) and the Chinese names, which wixl 0.101 would drop or crash on,
# and the registry root that wixl gets wrong.
# Each name is read back, so a package with a lost name is never written.
set -uo pipefail

if [ $# -ne 4 ]; then
  echo "usage: $0 EXE ICON VERSION MSI" >&2
  exit 2
fi
exe=$1
icon=$2
version=$3
msi=$4
here=$(cd "$(dirname "$0")" && pwd)

# What the user sees: the Start-menu entry and the name in 应用和功能, the
# same words as the program's own description.
name='Tolvane 印刷估价计算器'
# The shortcut's file name, short|long as Windows Installer wants it.
shortcut="TOLVANE|$name"
description='印刷开版、纸张单价、书脊厚度'
downgrade='已安装更新版本的 Tolvane，无需安装这个较旧的版本。'
# The type of a .tolvane file, as Explorer names it.
job_type='Tolvane 作业'

for tool in wixl msibuild msiinfo; do
  command -v "$tool" > /dev/null || { echo "$tool is missing (Debian packages wixl, msitools)" >&2; exit 1; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/tolvane-msi.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
part=$work/tolvane.msi

# wixl finds sources only by paths relative to where it runs.
cp "$exe" "$work/tolvane.exe" && cp "$icon" "$work/tolvane.ico" || exit 1
(cd "$work" && wixl -a x64 -D Version="$version" -D Exe=tolvane.exe -D Icon=tolvane.ico \
  -o tolvane.msi "$here/tolvane.wxs") || {
  echo "wixl failed on $here/tolvane.wxs" >&2
  exit 1
}
printf '\r\n\r\n936\t_ForceCodepage\r\n' > "$work/_ForceCodepage.idt"
(cd "$work" && msibuild tolvane.msi -i _ForceCodepage.idt) || exit 1
# msibuild's SQL: a name in backquotes, a string in single quotes.
sql() {
  msibuild "$part" -q "$1" || { echo "msibuild failed: $1" >&2; exit 1; }
}
sql "UPDATE \`Property\` SET \`Value\` = '$name' WHERE \`Property\` = 'ProductName'"
sql "UPDATE \`Shortcut\` SET \`Name\` = '$shortcut', \`Description\` = '$description' WHERE \`Shortcut\` = 'StartMenu'"
# wixl writes HKMU as root 4, which Windows Installer does not know and
# skips; -1 is the user's hive per user and the machine's per machine.
sql "UPDATE \`Registry\` SET \`Root\` = -1 WHERE \`Root\` = 4"
sql "UPDATE \`Registry\` SET \`Value\` = '$job_type' WHERE \`Registry\` = 'JobTypeName'"
sql "UPDATE \`LaunchCondition\` SET \`Description\` = '$downgrade' WHERE \`Condition\` = 'NOT WIX_DOWNGRADE_DETECTED'"

# The names as msiexec will read them.
expect() {
  local table=$1 line=$2
  msiinfo export "$part" "$table" | tr -d '\r' | grep -qxF -- "$line" ||
    { echo "the package's $table table lacks: $line" >&2; exit 1; }
}
expect _ForceCodepage $'936\t_ForceCodepage'
expect Property $'ProductName\t'"$name"
expect Property $'ProductVersion\t'"$version"
expect Shortcut "$(printf 'StartMenu\tProgramMenuFolder\t%s\tProgram\t[#tolvane.exe]\t\t%s\t\ttolvane.ico\t\t\tINSTALLDIR\t\t\t\t' \
  "$shortcut" "$description")"
expect Registry $'JobExtension\t-1\tSoftware\\Classes\\.tolvane\t\tTolvane.Job\tJobFiles'
expect Registry $'JobTypeName\t-1\tSoftware\\Classes\\Tolvane.Job\t\t'"$job_type"$'\tJobFiles'
expect Registry $'JobIcon\t-1\tSoftware\\Classes\\Tolvane.Job\\DefaultIcon\t\t[INSTALLDIR]tolvane.exe,0\tJobFiles'
expect Registry "$(printf 'JobOpenCommand\t-1\tSoftware\\Classes\\Tolvane.Job\\shell\\open\\command\t\t"[INSTALLDIR]tolvane.exe" "%%1"\tJobFiles')"
# 260: 64-bit (256), with a registry value as its key (4).
expect Component $'JobFiles\t{9D52F7A4-0B3E-4C68-8E1D-7A6F2B94C051}\tINSTALLDIR\t260\t\tJobExtension'
expect LaunchCondition $'NOT WIX_DOWNGRADE_DETECTED\t'"$downgrade"
mv "$part" "$msi"
