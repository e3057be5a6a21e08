#!/usr/bin/env bash
# make-msi.sh PROGRAM VERSION OUTPUT: the Windows installer of ondra.exe.
# wixl builds it from ondra.wxs; msibuild then adds what wixl cannot write:
# the Environment table that appends the installation folder to the
# system's PATH (and takes it out again on removal), with the two actions
# that apply it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "$1")
version=$2
output=$(realpath -m "$3")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# wixl finds a file relative to the .wxs it reads.
cp "$here/ondra.wxs" "$work/"
# Without its debugging information, as the Debian package's program.
x86_64-w64-mingw32-strip -o "$work/ondra.exe" "$program"
wixl -a x64 -D Version="$version" -o "$work/ondra.msi" "$work/ondra.wxs"
# "=-*PATH": set on installation, removed on removal, a system variable;
# "[~];" keeps what PATH held and appends the folder.
printf 'Environment\tName\tValue\tComponent_\ns72\tl255\tL255\ts72\nEnvironment\tEnvironment\nOndraPath\t=-*PATH\t[~];[INSTALLDIR]\tOndraExe\n' \
  >"$work/Environment.idt"
msiinfo export "$work/ondra.msi" InstallExecuteSequence >"$work/InstallExecuteSequence.idt"
printf 'RemoveEnvironmentStrings\t\t3300\nWriteEnvironmentStrings\t\t5200\n' \
  >>"$work/InstallExecuteSequence.idt"
(cd "$work" && msibuild ondra.msi -i Environment.idt -i InstallExecuteSequence.idt)
mkdir -p "$(dirname "$output")"
mv "$work/ondra.msi" "$output"
