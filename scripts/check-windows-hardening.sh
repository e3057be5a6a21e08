#!/usr/bin/env bash
# check-windows-hardening.sh OBJDUMP PROGRAM.exe: fails unless the Windows
# program carries the hardening it is built with, read from its PE headers:
# a relocatable image at a random 64-bit base (DYNAMIC_BASE,
# HIGH_ENTROPY_VA), data never executed (NX_COMPAT), stack canaries, the
# manifest, no DLL needed beside it, and no library imported at start that
# Windows would look for in the program's folder first: only the libraries
# Windows always takes from its own folder (KnownDLLs) are imported; the
# others are loaded on first use from the system folder alone.
set -euo pipefail
objdump=$1
program=$2
headers=$("$objdump" -p "$program")
fail() {
  echo "FAILED: $program: $*" >&2
  exit 1
}
for flag in DYNAMIC_BASE HIGH_ENTROPY_VA NX_COMPAT; do
  grep -qw "$flag" <<<"$headers" || fail "no $flag in DllCharacteristics"
done
# The import tables come first; the delay-load tables, when listed, after.
imports=$(sed -n '/^The Import Tables/,/^The Delay Import Tables\|^The Export Tables\|^PE File Base Relocations/p' <<<"$headers" |
  sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u)
[ -n "$imports" ] || fail "no import table found"
known="advapi32.dll combase.dll comdlg32.dll gdi32.dll imm32.dll kernel32.dll msvcrt.dll
ole32.dll oleaut32.dll rpcrt4.dll sechost.dll setupapi.dll shell32.dll shlwapi.dll user32.dll
ws2_32.dll"
for dll in $imports; do
  grep -qw -- "$dll" <<<"$known" || fail "$dll is imported at start (it is not a KnownDLL)"
done
grep -qw SetDefaultDllDirectories <<<"$headers" || fail "the library search is never limited"
# Stack canaries: the guard a protected function checks on return.
symbols=$("$objdump" -t "$program")
grep -q '__stack_chk_fail' <<<"$symbols" || fail "no stack protector (-fstack-protector-strong)"
# The manifest that makes UTF-8 the process's code page.
grep -aq '<activeCodePage[^>]*>UTF-8<' "$program" || fail "no manifest with the UTF-8 code page"
echo "hardened: $(tr '\n' ' ' <<<"$imports")"
