#!/usr/bin/env bash
# The Windows installer under wine, as an office PC meets it:
# check_windows_msi.sh MSI OLDER_MSI WINEPREFIX, OLDER_MSI being the same
# program packaged under a lower version.
#  - the package carries the Chinese names, the fixed upgrade code and the
#    per-user default (ALLUSERS=2 with MSIINSTALLPERUSER=1, no elevation);
#  - `msiexec /i OLDER_MSI /qn` installs tolvane.exe and its Start-menu
#    shortcut, and registers the product in 应用和功能 with its name,
#    version and publisher;
#  - `msiexec /i MSI /qn` over it replaces it: the older product is gone,
#    the newer registered, one program and one shortcut;
#  - the installed tolvane.exe is the packaged one, and started from where
#    it was installed it opens, computes and closes (check_windows_window.sh);
#  - .tolvane files are of the type Tolvane.Job (Tolvane 作业), with the
#    program's icon, opened by the installed tolvane.exe, in the classes of
#    the hive the install was for; for the machine, `start` on a book job
#    opens 书刊报价;
#  - the older package, started over the newer install, refuses;
#  - `msiexec /x MSI /qn` leaves none of the installed files, folder,
#    shortcut, registration or .tolvane type, and leaves the user's prices
#    as they were;
#  - `msiexec /i MSI /qn ALLUSERS=""` installs for the user alone: the
#    .tolvane type in HKCU\Software\Classes, none in the machine's; its
#    removal leaves neither file nor type.
# wine runs every program as an administrator, so the package installs for
# the machine there; on Windows the same command installs for the user.
set -uo pipefail
# shellcheck source=tools/x_server.sh
source "$(dirname "$0")/x_server.sh"

if [ $# -ne 3 ]; then
  echo "usage: $0 MSI OLDER_MSI WINEPREFIX" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
msi=$(realpath "$1")
older=$(realpath "$2")
prefix=$(realpath "$3")
export WINEDEBUG=${WINEDEBUG:--all}

name='Tolvane 印刷估价计算器'
upgrade_code='{7E4B2C1A-5D3F-4A8E-9B61-2F0C8D7A3E54}'
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
user_key='HKCU\Software\Tolvane'

work=$(mktemp -d "${TMPDIR:-/tmp}/tolvane-msi-check.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
# The X display's processes, while a job is opened.
pids=()
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

wine_run() {
  "$here/wine_run.sh" "$prefix" "$@"
}
# Each start of wine takes seconds, so the Windows names of our files are
# asked for once: the packages, and the scratch folder that holds the rest.
windows_path() {
  wine_run winepath -w "$1" | tr -d '\r'
}
# msiexec ACTION PACKAGE [PROPERTIES...], PACKAGE a Windows name, quiet,
# with a verbose log in $work named after the step; its exit status.
msiexec() {
  local action=$1 package=$2
  shift 2
  wine_run msiexec "$action" "$package" /qn /l*v "$work_windows\\$step.log" "$@" > /dev/null 2>&1
}
# The actions that failed in a step's log, for the report.
show_log() {
  local log=$work/$step.log
  [ -f "$log" ] || return
  tr -d '\0\r' < "$log" | grep -B 8 'Return value 3' | head -n 40
}
# One property of a package, as its Property table holds it.
property() {
  msiinfo export "$1" Property | tr -d '\r' | awk -F'\t' -v p="$2" '$1 == p { print $2 }'
}
# A registry key as text (regedit's export is UTF-16), or nothing.
registry() {
  local file=$work/export.reg
  rm -f "$file"
  wine_run reg export "$1" "$work_windows\\export.reg" /y > /dev/null 2>&1 || return 1
  iconv -f UTF-16 -t UTF-8 "$file" | tr -d '\r'
}
# The installed program and shortcut, wherever the package's folders led.
installed() {
  find "$prefix/drive_c" \( -iname 'tolvane.exe' -o -iname 'Tolvane*.lnk' \) -not -path '*/windows/*' \
    2> /dev/null | sort
}

[ -f "$msi" ] || { echo "FAIL: $msi is missing"; exit 1; }
[ -f "$older" ] || { echo "FAIL: $older is missing"; exit 1; }
for tool in msiinfo msiextract iconv; do
  command -v "$tool" > /dev/null || { echo "FAIL: $tool is missing (Debian packages msitools, libc-bin)"; exit 1; }
done

work_windows=$(windows_path "$work")
msi_windows=$(windows_path "$msi")
older_windows=$(windows_path "$older")

# ---- The package itself --------------------------------------------------------

version=$(property "$msi" ProductVersion)
older_version=$(property "$older" ProductVersion)
product=$(property "$msi" ProductCode)
older_product=$(property "$older" ProductCode)
[ "$(property "$msi" ProductName)" = "$name" ] || fail "the package's name is \"$(property "$msi" ProductName)\""
[ "$(property "$msi" Manufacturer)" = Tolvane ] || fail "the package's publisher is \"$(property "$msi" Manufacturer)\""
[ "$(property "$msi" UpgradeCode)" = "$upgrade_code" ] || fail "the upgrade code changed: $(property "$msi" UpgradeCode)"
[ "$(property "$older" UpgradeCode)" = "$upgrade_code" ] || fail "the older package has another upgrade code"
[ "$product" != "$older_product" ] || fail "both packages have the product code $product"
if [ "$(property "$msi" ALLUSERS)" != 2 ] || [ "$(property "$msi" MSIINSTALLPERUSER)" != 1 ]; then
  fail "the package does not install per user by default"
fi
# Word count 8 (bit 3): no elevation needed for the per-user install.
source_flags=$(msiinfo suminfo "$msi" | sed -n 's/^Source: \([0-9]*\).*/\1/p')
[ $((${source_flags:-0} & 8)) = 8 ] || fail "the package asks for elevation (source flags ${source_flags:-none})"
msiextract -C "$work/packaged" "$msi" > /dev/null || fail "msiextract cannot read $msi"
packaged=$(find "$work/packaged" -name tolvane.exe | head -n 1)
[ -n "$packaged" ] || fail "the package holds no tolvane.exe"
echo "package: $name $version, product $product; older: $older_version, product $older_product"

# ---- Install, upgrade, start, refuse the downgrade, remove --------------------------

# The product codes registered under our name, of whatever build.
ours() {
  registry "$uninstall_key" | awk -v name="\"DisplayName\"=\"$name\"" '
    /^\[/ { code = $0; sub(/.*\\/, "", code); sub(/\]$/, "", code) }
    $0 == name { print code }'
}
# The .tolvane type's keys in both hives, and in the 32-bit view of the
# machine's, where a component not marked 64-bit puts them.
job_keys=()
for classes in 'HKCU\Software\Classes' 'HKLM\Software\Classes' 'HKLM\Software\Classes\Wow6432Node'; do
  job_keys+=("$classes\.tolvane" "$classes\Tolvane.Job")
done
remove_ours() {
  local code key
  for code in $(ours); do
    wine_run msiexec /x "$code" /qn > /dev/null 2>&1
  done
  # A per-user install removed without ALLUSERS="" keeps its type (see the
  # per-user run below): what a broken run left goes, so that no key of
  # ours is there before the install writes it.
  {
    printf '%s\r\n' 'Windows Registry Editor Version 5.00' ''
    for key in "${job_keys[@]}"; do
      key=${key/HKCU/HKEY_CURRENT_USER}
      printf '[-%s]\r\n' "${key/HKLM/HKEY_LOCAL_MACHINE}"
    done
  } | iconv -f UTF-8 -t UTF-16 > "$work/remove_type.reg"
  wine_run regedit /S "$work_windows\\remove_type.reg" > /dev/null 2>&1
}

# What an earlier, broken run may have left in the shared prefix.
remove_ours
[ -z "$(installed)" ] || { echo "FAIL: Tolvane was installed before the test:"; installed; exit 1; }
user_settings_before=$(registry "$user_key")
wrote_settings=0
# shellcheck disable=SC2317 # run by the trap
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null; done
  remove_ours
  [ "$wrote_settings" = 0 ] || wine_run reg delete "$user_key" /f > /dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT

# The product's entry in 应用和功能: registered_as CODE NAME VERSION.
registered_as() {
  local entry
  entry=$(registry "$uninstall_key\\$1") || { fail "product $1 is not registered for 应用和功能"; return; }
  grep -qxF "\"DisplayName\"=\"$2\"" <<< "$entry" || fail "应用和功能 does not show \"$2\" for $1"
  grep -qxF "\"DisplayVersion\"=\"$3\"" <<< "$entry" || fail "应用和功能 does not show version $3 for $1"
  grep -qxF '"Publisher"="Tolvane"' <<< "$entry" || fail "应用和功能 does not show the publisher Tolvane"
}
not_registered() {
  ! registry "$uninstall_key\\$1" > /dev/null || fail "product $1 is still registered"
}
# One program and one shortcut named as the Start menu shows it, the
# shortcut pointing at the program.
exe=
installed_once() {
  local files programs shortcuts
  files=$(installed)
  programs=$(grep -i '/tolvane\.exe$' <<< "$files")
  shortcuts=$(grep -i '\.lnk$' <<< "$files")
  exe=
  if [ "$(grep -c . <<< "$programs")" != 1 ]; then
    fail "$1: expected one tolvane.exe, found: ${programs:-none}"
  else
    exe=$programs
  fi
  if [ "$(grep -c . <<< "$shortcuts")" != 1 ]; then
    fail "$1: expected one shortcut, found: ${shortcuts:-none}"
  else
    case $shortcuts in
    */"Start Menu/Programs/$name.lnk") ;;
    *) fail "$1: the shortcut is $shortcuts, not \"$name\" in the Start menu" ;;
    esac
    # The target as the link stores it, in its ANSI or UTF-16 strings.
    local link
    link=$(strings -a "$shortcuts"; strings -a -el "$shortcuts")
    grep -qi 'Tolvane\\tolvane\.exe' <<< "$link" ||
      fail "$1: the shortcut does not lead to Tolvane\\tolvane.exe"
  fi
}

# The hive whose classes an install's step wrote to, as its log says: HKLM
# for the machine (ALLUSERS=1), else HKCU.
hive_of() {
  if tr -d '\0\r' < "$work/$1.log" 2> /dev/null | grep -qx 'Property(S): ALLUSERS = 1'; then
    echo HKLM
  else
    echo HKCU
  fi
}
# The .tolvane type in HIVE\Software\Classes and in no other classes, naming
# the installed program: associated STEP HIVE.
associated() {
  local classes="$2\Software\Classes" exe_windows exe_reg key
  exe_windows=$(windows_path "$exe")
  # As reg export writes a string: \ doubled, " escaped.
  exe_reg=${exe_windows//\\/\\\\}
  grep -qxF '@="Tolvane.Job"' <<< "$(registry "$classes\.tolvane")" ||
    fail "$1: .tolvane files are not registered as Tolvane.Job in $classes"
  grep -qxF '@="Tolvane 作业"' <<< "$(registry "$classes\Tolvane.Job")" ||
    fail "$1: the .tolvane type is not named Tolvane 作业 in $classes"
  grep -qxiF "@=\"\\\"$exe_reg\\\" \\\"%1\\\"\"" <<< "$(registry "$classes\Tolvane.Job\shell\open\command")" ||
    fail "$1: a .tolvane file does not open with \"$exe_windows\" \"%1\" ($classes)"
  grep -qxiF "@=\"$exe_reg,0\"" <<< "$(registry "$classes\Tolvane.Job\DefaultIcon")" ||
    fail "$1: the .tolvane type has not the icon of $exe_windows ($classes)"
  for key in "${job_keys[@]}"; do
    [ "$key" = "$classes\\.tolvane" ] || [ "$key" = "$classes\\Tolvane.Job" ] && continue
    ! registry "$key" > /dev/null || fail "$1: the .tolvane type is also in $key"
  done
}
not_associated() {
  local key
  for key in "${job_keys[@]}"; do
    ! registry "$key" > /dev/null || fail "$1 left the .tolvane type in $key"
  done
}

step=install-older
msiexec /i "$older_windows" || { fail "msiexec /i $(basename "$older") /qn failed"; show_log; }
installed_once "$step"
registered_as "$older_product" "$name" "$older_version"
echo "installed $older_version: ${exe:-no program}"

step=upgrade
msiexec /i "$msi_windows" || { fail "msiexec /i $(basename "$msi") /qn over $older_version failed"; show_log; }
installed_once "$step"
registered_as "$product" "$name" "$version"
not_registered "$older_product"
if [ -n "$exe" ] && [ -n "$packaged" ]; then
  cmp -s "$exe" "$packaged" || fail "the installed tolvane.exe is not the one packaged in $version"
fi
echo "upgraded to $version: ${exe:-no program}"

hive=$(hive_of "$step")
[ -z "$exe" ] || associated "$step" "$hive"
echo "the .tolvane type of $version: $hive\\Software\\Classes"

if [ -n "$exe" ]; then
  "$here/check_windows_window.sh" "$exe" "$prefix" || fail "the installed tolvane.exe did not pass the window check"
fi

# A double-click, as Explorer makes it: `start` on a job file finds the
# program by its type. wine's HKCR is the machine's classes alone, so a
# per-user type is found only on Windows. The job has no more than its
# kind: the book window opens, and says what the job lacks.
opens_job() {
  local job="$work/样书 作业.tolvane" job_windows id _
  printf '{\n    "format": "tolvane-job",\n    "version": 1,\n    "kind": "book"\n}\n' > "$job"
  job_windows="$work_windows\\$(basename "$job")"
  start_server 1024x768 && start_openbox || return
  DISPLAY=$display wine_run start "$job_windows" > "$work/start.log" 2>&1 ||
    { fail "start $(basename "$job") failed: $(tr -d '\r' < "$work/start.log")"; return; }
  for _ in $(seq 300); do
    id=$(DISPLAY=$display xdotool search --onlyvisible --name '^书刊报价 - Tolvane$' 2> /dev/null | head -n 1)
    [ -n "$id" ] && break
    sleep 0.2
  done
  [ -n "$id" ] || fail "start $(basename "$job") opened no window titled 书刊报价 - Tolvane"
  wine_run taskkill /f /im tolvane.exe > /dev/null 2>&1
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null; done
  wait 2> /dev/null
  pids=()
  [ -n "$id" ] && echo "start on a book job opened 书刊报价"
}
if [ -n "$exe" ] && [ "$hive" = HKLM ]; then
  opens_job
fi

step=downgrade
if msiexec /i "$older_windows"; then
  fail "the older package installed over the newer one"
fi
registered_as "$product" "$name" "$version"
not_registered "$older_product"

# The user's prices, as the program keeps them, must outlive the program.
if [ -z "$user_settings_before" ]; then
  printf '%s\r\n' 'Windows Registry Editor Version 5.00' '' "[${user_key/HKCU/HKEY_CURRENT_USER}\\印刷价格]" \
    '"presses"="（测试）保留的价格"' | iconv -f UTF-8 -t UTF-16 > "$work/prices.reg"
  wrote_settings=1
  wine_run regedit /S "$work_windows\\prices.reg" > /dev/null 2>&1 || fail "cannot write the test's prices"
fi
user_settings=$(registry "$user_key")
[ -n "$user_settings" ] || fail "no user settings to keep"

step=uninstall
msiexec /x "$msi_windows" || { fail "msiexec /x $(basename "$msi") /qn failed"; show_log; }
left=$(installed)
[ -z "$left" ] || fail "the uninstall left: $left"
if [ -n "$exe" ] && [ -e "$(dirname "$exe")" ]; then
  fail "the uninstall left the folder $(dirname "$exe")"
fi
not_registered "$product"
not_associated "the uninstall"
[ ! -e "$prefix/drive_c/windows/Installer/$product" ] || fail "the uninstall left the product's icon in C:\\windows\\Installer\\$product"
[ "$(registry "$user_key")" = "$user_settings" ] || fail "the uninstall changed the user's settings under $user_key"
echo "uninstalled: no installed file or .tolvane type left, the user's settings kept"

# ---- For the user alone ---------------------------------------------------------

# ALLUSERS="" is the per-user install wine can make, as it makes the
# default one for the machine. Its removal needs ALLUSERS="" again: wine
# takes the hive of the type's keys (root -1) from the package's ALLUSERS,
# where Windows takes it from the install.
step=install-user
msiexec /i "$msi_windows" ALLUSERS= || { fail "msiexec /i $(basename "$msi") /qn ALLUSERS=\"\" failed"; show_log; }
installed_once "$step"
registered_as "$product" "$name" "$version"
[ "$(hive_of "$step")" = HKCU ] || fail "$step: the install with ALLUSERS=\"\" was for the machine"
[ -z "$exe" ] || associated "$step" HKCU
echo "installed for the user: ${exe:-no program}"

step=uninstall-user
msiexec /x "$msi_windows" ALLUSERS= || { fail "msiexec /x $(basename "$msi") /qn ALLUSERS=\"\" failed"; show_log; }
left=$(installed)
[ -z "$left" ] || fail "the per-user uninstall left: $left"
not_registered "$product"
not_associated "the per-user uninstall"
echo "uninstalled for the user: no installed file or .tolvane type left"

[ "$failed" = 0 ] && echo "the installer installs, upgrades, starts, opens a job and uninstalls Tolvane under wine"
exit $failed
