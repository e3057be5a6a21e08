#!/usr/bin/env bash
# windows-deps.sh DIR: builds the libraries Debian does not ship for Windows
# (md4c, utf8proc, libzip, re2, googletest, curl, mbedtls, libssh) for the
# Windows target from Debian's own source packages with Debian's patches
# applied (its security fixes are there), into DIR/prefix. Each library's
# Debian version is printed as it is built and kept in DIR/prefix/versions.txt.
# A library already built there is skipped, so only a cold build folder pays
# for them. The CPU time each one took is kept in DIR/times.txt.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$(realpath -m "${1:-$root/build/windows/deps}")
prefix=$dir/prefix
toolchain=$root/cmake/mingw-w64.cmake

# The version of this recipe. Raise it whenever what is built or how changes:
# a folder built by another recipe is built again from scratch, so libraries
# built the old way (once: Debian's upstream tarballs, without its patches)
# are never linked again.
recipe=2
if [ "$(cat "$prefix/.recipe" 2>/dev/null)" != "$recipe" ]; then
  if [ -d "$prefix" ] || [ -d "$dir/sources" ]; then
    echo "windows-deps: $dir was built by another recipe; building it again"
  fi
  rm -rf "$prefix" "$dir/sources" "$dir/work" "$dir/apt"
  mkdir -p "$prefix"
  echo "$recipe" >"$prefix/.recipe"
fi
mkdir -p "$dir/sources" "$dir/work"

# A private apt configuration: its own source list, state and cache, so the
# system's sources are left as they are. It names the archive and suites the
# system already uses, read from the system's own apt sources.
apt_dir=$dir/apt
apt_opts=(
  -o Dir::Etc::SourceList="$apt_dir/sources.list"
  -o Dir::Etc::SourceParts="$apt_dir/sources.list.d"
  -o Dir::State="$apt_dir/state"
  -o Dir::Cache="$apt_dir/cache"
  -o Debug::NoLocking=1
  -o APT::Sandbox::User="$(id -un)"
)

system_source_line() {
  local f
  # deb822 files first: every stanza of the first file that serves binary
  # packages (the release and its security suite are separate stanzas).
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk 'BEGIN { RS = ""; FS = "\n" }
      {
        types = uris = suites = comps = key = ""
        for (i = 1; i <= NF; i++) {
          split($i, kv, /:[ \t]*/)
          if (kv[1] == "Types") types = substr($i, length(kv[1]) + 2)
          if (kv[1] == "URIs") uris = substr($i, length(kv[1]) + 2)
          if (kv[1] == "Suites") suites = substr($i, length(kv[1]) + 2)
          if (kv[1] == "Components") comps = substr($i, length(kv[1]) + 2)
          if (kv[1] == "Signed-By") key = substr($i, length(kv[1]) + 2)
        }
        if (types ~ /(^|[ \t])deb([ \t]|$)/ && uris != "") {
          gsub(/^[ \t]+/, "", uris); split(uris, u, /[ \t]+/)
          gsub(/^[ \t]+/, "", suites); n = split(suites, s, /[ \t]+/)
          gsub(/^[ \t]+/, "", comps); gsub(/^[ \t]+/, "", key)
          opt = (key != "" && key !~ /\n/) ? "[signed-by=" key "] " : ""
          for (j = 1; j <= n; j++) print "deb-src " opt u[1] " " s[j] " " comps
        }
      }' "$f"
    return
  done
  # One-line sources: the first binary entry, as a source entry.
  grep -hE '^[[:space:]]*deb[[:space:]]' /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
    head -n 1 | sed -E 's/^[[:space:]]*deb[[:space:]]/deb-src /'
}

fetch_source() {  # fetch_source NAME: Debian's source package NAME (.dsc and its tarballs)
  local name=$1 out=$dir/sources/$1
  if compgen -G "$out/*.dsc" >/dev/null; then return; fi
  if [ ! -f "$apt_dir/sources.list" ]; then
    mkdir -p "$apt_dir/sources.list.d" "$apt_dir/state/lists/partial" "$apt_dir/cache/archives/partial"
    local line
    line=$(system_source_line)
    if [ -z "$line" ]; then
      echo "windows-deps: no Debian archive found in the system's apt sources" >&2
      exit 1
    fi
    printf '%s\n' "$line" >"$apt_dir/sources.list.tmp"
    mv "$apt_dir/sources.list.tmp" "$apt_dir/sources.list"
    apt-get "${apt_opts[@]}" -qq update
  fi
  rm -rf "$out.tmp"
  mkdir -p "$out.tmp"
  # apt checks each file against the archive's signed index; unpacking is
  # left to dpkg-source below, so a patch that does not apply stops the build.
  if ! (cd "$out.tmp" && apt-get "${apt_opts[@]}" -qq source --download-only "$name" >/dev/null); then
    fetch_older_version "$name" "$out.tmp" || fetch_without_debian_tarball "$name" "$out.tmp"
  fi
  rm -rf "$out"
  mv "$out.tmp" "$out"
}

# Source packages whose Debian packaging applies no patch to the upstream
# tree, as NAME_VERSION. md4c 0.4.8-1: its changelog (shipped with libmd4c0)
# drops the one patch it carried, as upstream took it; some archive mirrors
# lack its debian.tar.xz. Only these exact versions may be built from the
# upstream tarball alone: a newer Debian version fails until it is checked.
without_patches=(md4c_0.4.8-1)

# fetch_without_debian_tarball NAME OUT: where the Debian tarball cannot be
# fetched, the .dsc and the upstream tarball, each checked against the
# checksum in the archive's signed index, if NAME's version is listed above.
fetch_without_debian_tarball() {
  local name=$1 out=$2 uris dsc version
  uris=$(apt-get "${apt_opts[@]}" -qq --print-uris source "$name")
  dsc=$(awk '$2 ~ /\.dsc$/ { print $2 }' <<<"$uris")
  version=${dsc#"${name}_"}
  version=${version%.dsc}
  if ! printf '%s\n' "${without_patches[@]}" | grep -qxF "${name}_$version"; then
    echo "windows-deps: $name $version: Debian's patches cannot be fetched" >&2
    exit 1
  fi
  awk '$2 ~ /\.dsc$|\.orig\.tar\.[a-z0-9]+$/ { print $1, $2, $4 }' <<<"$uris" |
    while read -r uri file sum; do
      uri=${uri//\'/}
      curl -fsS -o "$out/$file" "$uri"
      echo "${sum#SHA256:}  $out/$file" | sha256sum -c --quiet -
    done
  echo "windows-deps: $name $version: Debian's packaging applies no patch; its upstream tarball is built" >&2
}

# Source package versions the archive lists in its signed index but whose
# files it does not serve, as NAME_VERSION. libssh 0.10.6-0+deb12u3, the
# security suite's upload, could not be fetched when it was added here (its
# binary packages could). For these exact versions the newest older version
# the archive serves is built, and versions.txt names the one left out; any
# other version that cannot be fetched stops the build.
not_served=(libssh_0.10.6-0+deb12u3)

# fetch_older_version NAME OUT: fails unless NAME's newest version is listed
# above and an older one could be fetched into OUT.
fetch_older_version() {
  local name=$1 out=$2 dsc newest candidate best=""
  dsc=$(apt-get "${apt_opts[@]}" -qq --print-uris source "$name" | awk '$2 ~ /\.dsc$/ { print $2 }')
  newest=${dsc#"${name}_"}
  newest=${newest%.dsc}
  printf '%s\n' "${not_served[@]}" | grep -qxF "${name}_$newest" || return 1
  for candidate in $(apt-cache "${apt_opts[@]}" showsrc "$name" | sed -n 's/^Version:[[:space:]]*//p'); do
    dpkg --compare-versions "$candidate" lt "$newest" || continue
    if [ -z "$best" ] || dpkg --compare-versions "$candidate" gt "$best"; then best=$candidate; fi
  done
  [ -n "$best" ] || return 1
  rm -rf "${out:?}"/*
  (cd "$out" && apt-get "${apt_opts[@]}" -qq source --download-only "$name=$best" >/dev/null) || return 1
  echo "$newest" >"$out/not-served"
  echo "windows-deps: $name $newest cannot be fetched; building $best, the newest older version" >&2
}

debian_version() {  # debian_version NAME: the version of the fetched source package
  sed -n 's/^Version:[[:space:]]*//p' "$(compgen -G "$dir/sources/$1/*.dsc" | head -n 1)"
}

unpack() {  # unpack NAME: prints the folder holding the tree with Debian's patches applied
  local name=$1 src=$dir/work/$1 dsc
  rm -rf "$src"
  mkdir -p "$dir/work"
  dsc=$(compgen -G "$dir/sources/$name/*.dsc" | head -n 1)
  if ! compgen -G "$dir/sources/$name/*.debian.tar.*" >/dev/null; then
    # Only for the versions listed in without_patches (see above).
    mkdir -p "$src"
    tar -xf "$(compgen -G "$dir/sources/$name/*.orig.tar.*" | head -n 1)" -C "$src" --strip-components=1
    echo "$src"
    return
  fi
  dpkg-source -x "$dsc" "$src" >&2
  local applied
  applied=$(grep -cvE '^[[:space:]]*(#|$)' "$src/debian/patches/series" 2>/dev/null || true)
  echo "windows-deps: $name: ${applied:-0} of Debian's patches applied" >&2
  if [ -s "$src/debian/patches/series" ] && ! [ -d "$src/.pc" ] &&
    grep -qvE '^[[:space:]]*(#|$)' "$src/debian/patches/series"; then
    echo "windows-deps: $name: Debian's patches were not applied" >&2
    exit 1
  fi
  echo "$src"
}

# build NAME SOURCE_FOLDER [cmake options…]: configures, builds and installs
# one CMake project into the prefix, timing the build.
build() {
  local name=$1 src=$2
  shift 2
  local bdir=$dir/work/$name-build
  rm -rf "$bdir"
  /usr/bin/time -f "$name %U user %S system %e wall (seconds)" -a -o "$dir/times.txt" \
    bash -c '
      set -e
      cmake -S "$1" -B "$2" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$3" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$4" -DONDRA_WINDOWS_PREFIX="$4" -DBUILD_SHARED_LIBS=OFF \
        -DCMAKE_POSITION_INDEPENDENT_CODE=OFF "${@:5}" >/dev/null
      cmake --build "$2" --parallel "$(nproc)" >/dev/null
      cmake --install "$2" >/dev/null
    ' _ "$src" "$bdir" "$toolchain" "$prefix" "$@"
  rm -rf "$bdir"
  tail -n 1 "$dir/times.txt"
}

built() { [ -f "$prefix/.built-$1" ]; }
mark() { touch "$prefix/.built-$1"; }

zlib_options=(
  -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include
  -DZLIB_LIBRARY=/usr/x86_64-w64-mingw32/lib/libz.a
)

# mbedtls comes before libssh, which is built on it.
for name in md4c utf8proc libzip re2 curl mbedtls libssh; do
  built "$name" && continue
  fetch_source "$name"
  version=$(debian_version "$name")
  echo "windows-deps: building $name $version from Debian's source package"
  src=$(unpack "$name")
  case $name in
    md4c)
      build md4c "$src" ;;
    utf8proc)
      build utf8proc "$src" -DUTF8PROC_ENABLE_TESTING=OFF ;;
    libzip)
      build libzip "$src" "${zlib_options[@]}" \
        -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF \
        -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF \
        -DENABLE_GNUTLS=OFF -DENABLE_OPENSSL=OFF -DENABLE_MBEDTLS=OFF \
        -DENABLE_COMMONCRYPTO=OFF -DENABLE_WINDOWS_CRYPTO=OFF ;;
    re2)
      # Debian's upstream tarball leaves out re2's generated tables: make
      # them, as Debian does, from the Unicode data installed on this machine.
      (
        cd "$src"
        perl re2/make_perl_groups.pl >re2/perl_groups.cc
        sed -i 's|^_UNICODE_DIR = .*|_UNICODE_DIR = "/usr/share/unicode"|' re2/unicode.py
        python3 re2/make_unicode_casefold.py >re2/unicode_casefold.cc
        python3 re2/make_unicode_groups.py >re2/unicode_groups.cc
      )
      build re2 "$src" -DRE2_BUILD_TESTING=OFF ;;
    curl)
      # Only what the download needs: HTTP and HTTPS through the system's
      # certificate store (Schannel), with proxy support.
      build curl "$src" "${zlib_options[@]}" \
        -DBUILD_CURL_EXE=OFF -DBUILD_TESTING=OFF -DBUILD_STATIC_LIBS=ON \
        -DCURL_USE_SCHANNEL=ON -DCURL_USE_OPENSSL=OFF -DCURL_ZLIB=OFF \
        -DHTTP_ONLY=ON -DCURL_DISABLE_COOKIES=ON -DCURL_DISABLE_MIME=ON \
        -DCURL_DISABLE_NTLM=OFF -DENABLE_UNIX_SOCKETS=OFF \
        -DCURL_USE_LIBSSH2=OFF -DUSE_NGHTTP2=OFF -DUSE_LIBIDN2=OFF \
        -DCURL_BROTLI=OFF -DCURL_ZSTD=OFF -DENABLE_MANUAL=OFF ;;
    mbedtls)
      # Debian patches nothing here: it sets the library's options in its
      # rules file instead, the same ones here. Among them threading through
      # pthreads, without which libssh refuses to start (its sessions share
      # one random generator, locked by mbedtls).
      sed -n 's|^[[:space:]]*scripts/config.py set \([A-Z0-9_]*\)[[:space:]]*$|\1|p' "$src/debian/rules" |
        while read -r option; do (cd "$src" && python3 scripts/config.py set "$option"); done
      if ! grep -q '^#define MBEDTLS_THREADING_PTHREAD' "$src/include/mbedtls/config.h"; then
        echo "windows-deps: mbedtls: Debian's options no longer turn on its pthread locks" >&2
        exit 1
      fi
      build mbedtls "$src" -DENABLE_PROGRAMS=OFF -DENABLE_TESTING=OFF -DMBEDTLS_FATAL_WARNINGS=OFF \
        -DUSE_STATIC_MBEDTLS_LIBRARY=ON -DUSE_SHARED_MBEDTLS_LIBRARY=OFF ;;
    libssh)
      # The client alone, on the mbedtls built above.
      build libssh "$src" "${zlib_options[@]}" \
        -DWITH_MBEDTLS=ON -DWITH_GCRYPT=OFF -DWITH_SERVER=OFF -DWITH_GSSAPI=OFF \
        -DWITH_NACL=OFF -DWITH_PCAP=OFF -DWITH_EXAMPLES=OFF -DUNIT_TESTING=OFF \
        -DCLIENT_TESTING=OFF -DSERVER_TESTING=OFF -DBUILD_STATIC_LIB=OFF
      # Without MinGW's pthreads found, libssh would lock nothing between
      # sessions on different threads. (The symbols are read whole: grep -q
      # would close nm's pipe.)
      symbols=$(x86_64-w64-mingw32-nm "$prefix/lib/libssh.a")
      if ! grep -qw ssh_threads_get_pthread <<<"$symbols"; then
        echo "windows-deps: libssh was built without its pthread locks" >&2
        exit 1
      fi ;;
  esac
  rm -rf "$dir/work/$name"
  if [ -f "$dir/sources/$name/not-served" ]; then
    version="$version ($(cat "$dir/sources/$name/not-served") could not be fetched)"
  fi
  echo "$name $version" >>"$prefix/versions.txt"
  mark "$name"
done

# googletest: the sources Debian installs with libgtest-dev.
if ! built googletest; then
  version=$(dpkg-query -W -f '${Version}' googletest)
  echo "windows-deps: building googletest $version (Debian's googletest package)"
  build googletest /usr/src/googletest -DBUILD_GMOCK=ON -Dgtest_disable_pthreads=OFF
  echo "googletest $version" >>"$prefix/versions.txt"
  mark googletest
fi
echo "windows-deps: built from Debian's sources:"
sed 's/^/  /' "$prefix/versions.txt"
