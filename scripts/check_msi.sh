#!/usr/bin/env bash
# check_msi.sh DIR: makes the Windows installer of the Windows build in DIR
# (built already) and checks it: its tables and its one file, then, in a
# throw-away wine folder, that it installs ondra.exe under Program Files and
# puts it on PATH, that a newer installer replaces it rather than installing
# beside it, and that removing it takes both away.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$(cd "$1" && pwd)

fail() {
  echo "check_msi: $*" >&2
  exit 1
}

cmake --build "$dir" --target ondra_msi >/dev/null
version=$(sed -n 's/^project(ondra VERSION \([^ ]*\) .*/\1/p' "$root/CMakeLists.txt")
msi="$dir/packages/ondra-$version-x64.msi"
[ -f "$msi" ] || fail "no installer at $msi"
echo "$(basename "$msi"): $(stat -c %s "$msi") bytes"

tables=$(msiinfo tables "$msi")
for table in File Component Directory Environment Upgrade InstallExecuteSequence; do
  grep -qx "$table" <<<"$tables" || fail "table $table missing"
done
files=$(msiinfo export "$msi" File | tr -d '\r' | tail -n +4 | cut -f3)
[ "$files" = "ondra.exe" ] || fail "the installer holds: $files"
msiinfo export "$msi" Environment | grep -qF '[~];[INSTALLDIR]' || fail "PATH is not extended"

# A newer release, made from the same program, to replace the first.
next="${version%.*}.$((${version##*.} + 1))"
newer="$dir/packages/ondra-$next-x64.msi"
bash "$root/packaging/make-msi.sh" "$dir/src/ondra.exe" "$next" "$newer"

export WINEPREFIX
WINEPREFIX=$(mktemp -d)
# Debian keeps wine's own launcher and server under its library folder.
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
trap '"$wineserver" -k >/dev/null 2>&1 || true; rm -rf "$WINEPREFIX" "$newer"' EXIT
export WINEDEBUG=-all
windows_path() { printf 'Z:%s' "${1//\//\\}"; }
# In a new console each time: PATH is read from the registry as it starts.
from_path() { "$wine" cmd /c ondra.exe --version 2>/dev/null | tr -d '\r'; }
installed_count() {
  "$wine" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s 2>/dev/null |
    tr -d '\r' | grep -c 'DisplayName.*Ondra' || true
}

"$wine" msiexec /i "$(windows_path "$msi")" /qn || fail "msiexec /i failed"
"$wineserver" -w
[ -f "$WINEPREFIX/drive_c/Program Files/Ondra/ondra.exe" ] || fail "ondra.exe not under Program Files"
[ "$(from_path)" = "ondra version v$version" ] || fail "ondra.exe is not on PATH: $(from_path)"
"$wine" msiexec /i "$(windows_path "$newer")" /qn || fail "msiexec /i of the newer one failed"
"$wineserver" -w
[ "$(installed_count)" = 1 ] || fail "the newer installer did not replace the older one"
"$wine" msiexec /x "$(windows_path "$newer")" /qn || fail "msiexec /x failed"
"$wineserver" -w
[ ! -e "$WINEPREFIX/drive_c/Program Files/Ondra/ondra.exe" ] || fail "ondra.exe left after removal"
"$wine" cmd /c echo %PATH% | grep -qi 'Ondra' && fail "PATH still names Ondra after removal"
echo "check_msi: installed, on PATH, replaced by a newer one, removed"
