#!/usr/bin/env bash
# build-windows.sh [DIR] [cmake options…]: cross-compiles Ondra for Windows
# (x86-64) into DIR (build/windows by default); the program is
# DIR/src/ondra.exe. First builds, once, the libraries Debian does not ship
# for Windows (DIR/deps) and the native generators the build runs
# (DIR/host). ONDRA_BUILD_TARGETS limits the build to the targets it names.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$(realpath -m "${1:-$root/build/windows}")
shift || true
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1

bash "$root/scripts/setup.sh" --windows
bash "$root/scripts/windows-deps.sh" "$dir/deps"

# The generators, native, with the flags of the test build so the compiler
# cache shares their objects.
ONDRA_BUILD_TARGETS="ondra_make_archive ondra_make_manifest ondra_embed_file" \
  bash "$root/scripts/build.sh" "$dir/host" -DONDRA_WERROR=ON -DONDRA_BENCH=OFF \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"

if [ ! -f "$dir/build.ninja" ]; then
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
    -DONDRA_WINDOWS_PREFIX="$dir/deps/prefix" -DONDRA_HOST_TOOLS_DIR="$dir/host/tools" \
    -DONDRA_BENCH=OFF -DONDRA_WERROR=ON -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
    "$@" >/dev/null
fi
targets=()
for target in ${ONDRA_BUILD_TARGETS:-}; do targets+=(--target "$target"); done
cmake --build "$dir" --parallel "$(nproc)" "${targets[@]}"
