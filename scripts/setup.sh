#!/usr/bin/env bash
# Installs the Debian packages Ondra needs to build, test, measure and
# package, only those that are missing, without questions. With --windows,
# also what the Windows build needs.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache git
  libcli11-dev libspdlog-dev libfmt-dev nlohmann-json3-dev libexpected-dev
  libzip-dev zlib1g-dev libssl-dev libre2-dev libcurl4-openssl-dev libssh-dev
  openssh-server openssh-client
  libmd4c-dev libutf8proc-dev libvterm-dev
  libgtest-dev libgmock-dev libbenchmark-dev hyperfine
  clang-14 libclang-rt-14-dev clang-format
  zip unzip moreutils gawk tmux tinyproxy
  dpkg-dev lintian groff-base man-db bash-completion zsh fish
)

# The Windows build: the MinGW-w64 cross compiler, zlib for it, wine to run
# the result, and what scripts/windows-deps.sh needs to fetch and build the
# other libraries from Debian's sources.
if [ "${1:-}" = --windows ]; then
  packages+=(
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix libz-mingw-w64-dev
    wine64 wine msitools wixl unicode-data python3 perl time
  )
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
