#!/usr/bin/env bash
# check_package.sh DIR: makes the Debian package of the build in DIR (built
# already) and checks it: exactly the files it should hold, a stripped
# program, dependencies found from the libraries it links, no lintian error,
# and, unpacked into a throw-away root, a program that runs, a manual page
# that renders and completion that bash, zsh and fish load by themselves.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$(cd "$1" && pwd)

fail() {
  echo "check_package: $*" >&2
  exit 1
}

cmake --build "$dir" --target ondra ondra_install_files ondra_changelog >/dev/null
rm -f "$dir"/packages/*.deb
(cd "$dir" && cpack -G DEB >/dev/null)
debs=("$dir"/packages/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one package in $dir/packages"
deb=${debs[0]}
version=$(dpkg-deb -f "$deb" Version)
project_version=$(sed -n 's/^project(ondra VERSION \([^ ]*\) .*/\1/p' "$root/CMakeLists.txt")
[ "$version" = "$project_version" ] || fail "package version $version, project version $project_version"
echo "$(basename "$deb"): $(stat -c %s "$deb") bytes"

expected="./usr/bin/ondra
./usr/share/bash-completion/completions/ondra
./usr/share/doc/ondra/README.md
./usr/share/doc/ondra/changelog.gz
./usr/share/doc/ondra/copyright
./usr/share/fish/vendor_completions.d/ondra.fish
./usr/share/man/man1/ondra.1.gz
./usr/share/zsh/vendor-completions/_ondra"
actual=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort)
if [ "$actual" != "$expected" ]; then
  diff <(echo "$expected") <(echo "$actual") >&2 || true
  fail "the package holds other files than these (< expected, > found)"
fi
dpkg-deb -f "$deb" Depends | grep -q 'libc6' || fail "no Depends from the linked libraries"
[ "$(dpkg-deb -f "$deb" Architecture)" = "$(dpkg --print-architecture)" ] ||
  fail "architecture $(dpkg-deb -f "$deb" Architecture), not this machine's"

lintian_status=0
lintian_out=$(lintian --fail-on error "$deb" 2>&1) || lintian_status=$?
grep -v 'running with root privileges' <<<"$lintian_out" || true
[ "$lintian_status" -eq 0 ] || fail "lintian reports an error"

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg -x "$deb" "$unpacked"
ondra=$unpacked/usr/bin/ondra
if readelf --section-headers "$ondra" | grep -q -E '\.(symtab|debug_)'; then
  fail "the installed program is not stripped"
fi
zcat "$unpacked/usr/share/doc/ondra/changelog.gz" | head -1 | grep -q "^ondra ($version) " ||
  fail "the changelog's first entry is not $version"
# The README shipped is the user's, not the tree's developer README.
cmp -s "$unpacked/usr/share/doc/ondra/README.md" "$root/packaging/README.user.md" ||
  fail "/usr/share/doc/ondra/README.md is not packaging/README.user.md"
for developer_word in 'scripts/build.sh' 'bench/' 'ctest'; do
  if grep -qF "$developer_word" "$unpacked/usr/share/doc/ondra/README.md"; then
    fail "the shipped README speaks of $developer_word, which only the source tree has"
  fi
done
for command in install upgrade convert backup restore check; do
  grep -q "ondra $command" "$unpacked/usr/share/doc/ondra/README.md" ||
    fail "the shipped README does not name ondra $command"
done
# Run where nothing is in the way: help and version touch no file.
cd "$unpacked"
[ "$("$ondra" --version)" = "ondra version v$version" ] || fail "ondra --version: $("$ondra" --version)"
"$ondra" --help | grep -q 'Ostrand Installation Manager' || fail "ondra --help"

# Each shell finds the installed completion by itself when ondra is first
# completed (the unpacked root stands for /usr).
share=$unpacked/usr/share
export PATH="$unpacked/usr/bin:$PATH"
bash_words=$(XDG_DATA_DIRS=$share bash -c 'source /usr/share/bash-completion/bash_completion
  _completion_loader ondra
  COMP_WORDS=(ondra wiz); COMP_CWORD=1; _ondra ondra wiz ondra; echo "${COMPREPLY[*]}"')
[ "$bash_words" = wizard ] || fail "bash completes 'ondra wiz' as '$bash_words'"
# zsh loads the file as the body of _ondra, which must complete at once (the
# completion system's own functions stand in for themselves here).
zsh_says=$(zsh -f -c 'fpath=($1 $fpath)
  _arguments() { print completes }; _describe() { : }; compdef() { print registers }
  autoload -Uz _ondra; _ondra' zsh "$share/zsh/vendor-completions")
[ "$zsh_says" = completes ] || fail "zsh's first completion of ondra $zsh_says"
fish_words=$(XDG_DATA_DIRS=$share fish -c 'complete -C"ondra wiz"' | cut -f1)
[ "$fish_words" = wizard ] || fail "fish completes 'ondra wiz' as '$fish_words'"

warnings=$(MANWIDTH=80 man --warnings -l "$unpacked/usr/share/man/man1/ondra.1.gz" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man: $warnings"
MANWIDTH=80 man -l "$unpacked/usr/share/man/man1/ondra.1.gz" | grep -q '^EXAMPLES' || fail "man -l"
echo "package checked: contents, lintian, installed ondra --version, --help, man -l, completion"
