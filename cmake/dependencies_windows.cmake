# The dependencies of the Windows build (cross-compiled with
# cmake/mingw-w64.cmake). The header-only libraries are the Debian packages
# installed on the build machine; zlib is Debian's MinGW build of it; the
# rest are built for Windows from Debian's source packages by
# scripts/windows-deps.sh into ONDRA_WINDOWS_PREFIX. Each is exposed under
# the target name the Linux build uses, so the layers link the same names on
# both systems.
#
# Not used on Windows: OpenSSL (the platform layer has the system's own
# cipher and random bytes, SHA-256 is our own), vterm and the pseudo-terminal
# harness, and the benchmarks.
if(NOT ONDRA_WINDOWS_PREFIX)
  message(FATAL_ERROR "The Windows build needs -DONDRA_WINDOWS_PREFIX=<folder> "
                      "(the libraries scripts/windows-deps.sh builds)")
endif()

# The program is one executable that needs no DLL beside it.
add_link_options(-static -static-libgcc -static-libstdc++)
# Hardening, asked for rather than left to the toolchain's defaults: a
# relocatable image at a random 64-bit base and data never executed.
# Checked on the built program by scripts/check-windows-hardening.sh.
add_link_options(-Wl,--dynamicbase,--nxcompat,--high-entropy-va)
# Stack canaries in every function with a local array or address taken;
# MinGW's libssp comes in statically with the rest.
add_compile_options(-fstack-protector-strong)
add_link_options(-fstack-protector-strong)
# Static archives only: an import library found first (libz.dll.a beside
# libz.a) would make the program need its DLL.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
# Windows 10 APIs (virtual-terminal console, UTF-8 everywhere), and no
# min/max macros from <windows.h> to break std::min and std::max.
add_compile_definitions(_WIN32_WINNT=0x0A00 WINVER=0x0A00 NOMINMAX WIN32_LEAN_AND_MEAN UNICODE _UNICODE)

find_package(Threads REQUIRED)

# Windows programs run on this machine (the tests) go through wine. Debian
# keeps the 64-bit launcher in wine's own folder, not always on PATH.
find_program(ONDRA_WINE64 NAMES wine64 PATHS /usr/lib/wine /usr/lib/x86_64-linux-gnu/wine
  NO_CMAKE_FIND_ROOT_PATH)
find_program(ONDRA_WINESERVER NAMES wineserver64 wineserver
  PATHS /usr/lib/wine /usr/lib/x86_64-linux-gnu/wine NO_CMAKE_FIND_ROOT_PATH)
if(ONDRA_WINE64 AND ONDRA_WINESERVER AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
  set(ondra_wine_run ${CMAKE_BINARY_DIR}/wine-run.sh)
  file(CONFIGURE OUTPUT ${ondra_wine_run} @ONLY CONTENT [=[
#!/bin/sh
# Runs a Windows program under wine, in a wine folder of this build's own.
# The wine server and wine's background programs are started first, away
# from this program's output: started by wine for the program itself, they
# would hold its output pipe open after it ends, and whoever reads that pipe
# (ctest) would wait for them.
: "${WINEDEBUG:=-all}"
: "${WINEPREFIX:=@CMAKE_BINARY_DIR@/wine}"
export WINEDEBUG WINEPREFIX
exec 9>"$WINEPREFIX.lock"
flock 9
if "@ONDRA_WINESERVER@" -p30 </dev/null >/dev/null 2>&1; then
  "@ONDRA_WINE64@" wineboot </dev/null >/dev/null 2>&1
fi
flock -u 9
exec 9>&-
exec "@ONDRA_WINE64@" "$@"
]=])
  file(CHMOD ${ondra_wine_run} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
       GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ondra_wine_run})
endif()
# List the test programs' cases when ctest runs them, not at build time, so
# building needs no wine.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)

# Header-only libraries from the build machine: each one's own folder only.
# /usr/include itself never goes on the path, or the C library's headers
# there would be taken for MinGW's.
set(ondra_host_headers ${CMAKE_BINARY_DIR}/host-headers)
foreach(folder fmt spdlog CLI nlohmann tl)
  if(NOT EXISTS /usr/include/${folder})
    message(FATAL_ERROR "/usr/include/${folder} is missing: run scripts/setup.sh")
  endif()
  file(MAKE_DIRECTORY ${ondra_host_headers})
  file(CREATE_LINK /usr/include/${folder} ${ondra_host_headers}/${folder} SYMBOLIC)
endforeach()

function(ondra_interface_target name)
  cmake_parse_arguments(ARG "" "" "INCLUDES;DEFINES;LINKS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED)
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${ARG_INCLUDES}"
    INTERFACE_COMPILE_DEFINITIONS "${ARG_DEFINES}"
    INTERFACE_LINK_LIBRARIES "${ARG_LINKS}")
endfunction()

ondra_interface_target(fmt::fmt INCLUDES ${ondra_host_headers} DEFINES FMT_HEADER_ONLY)
ondra_interface_target(spdlog::spdlog INCLUDES ${ondra_host_headers}
  DEFINES SPDLOG_HEADER_ONLY SPDLOG_FMT_EXTERNAL LINKS fmt::fmt)
ondra_interface_target(CLI11::CLI11 INCLUDES ${ondra_host_headers})
ondra_interface_target(nlohmann_json::nlohmann_json INCLUDES ${ondra_host_headers})
ondra_interface_target(tl::expected INCLUDES ${ondra_host_headers})

# zlib: the MinGW sysroot's static archive.
find_package(ZLIB REQUIRED)

# USERENV, bcrypt, CRYPT32 and IPHLPAPI are not among the libraries Windows
# always takes from its own folder (the KnownDLLs): imported at start, a copy
# put beside ondra.exe would be loaded in their place. They are linked to
# load on first use instead, through import libraries that dlltool makes
# here from the functions listed in cmake/windows/*.def, after the program's
# first act has limited the search to the system folder
# (platform/startup_win32.cpp). A function missing from a list is imported
# at start again, which the hardening check (WindowsHardening) catches.
set(ONDRA_DELAY_LOADED)
foreach(dll bcrypt crypt32 userenv iphlpapi)
  set(def ${CMAKE_SOURCE_DIR}/cmake/windows/${dll}.def)
  set(lib ${CMAKE_BINARY_DIR}/delay-load/lib${dll}-delayed.a)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/delay-load)
  execute_process(COMMAND ${ONDRA_MINGW_TRIPLET}-dlltool --input-def ${def} --output-delaylib ${lib}
    COMMAND_ERROR_IS_FATAL ANY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${def})
  list(APPEND ONDRA_DELAY_LOADED ${lib})
  set(ONDRA_DELAY_LOADED_${dll} ${lib})
endforeach()

find_package(CURL REQUIRED CONFIG)
# curl names the same libraries: they load on first use for it too.
get_target_property(ondra_curl_links CURL::libcurl INTERFACE_LINK_LIBRARIES)
foreach(dll bcrypt crypt32)
  list(TRANSFORM ondra_curl_links REPLACE "^\\$<LINK_ONLY:${dll}>$" "${ONDRA_DELAY_LOADED_${dll}}")
endforeach()
set_target_properties(CURL::libcurl PROPERTIES INTERFACE_LINK_LIBRARIES "${ondra_curl_links}")
find_package(GTest REQUIRED CONFIG)
find_package(libzip REQUIRED CONFIG)
find_package(re2 REQUIRED CONFIG)

find_path(ONDRA_MD4C_INCLUDE md4c.h REQUIRED)
find_library(ONDRA_MD4C_LIBRARY md4c REQUIRED)
find_path(ONDRA_UTF8PROC_INCLUDE utf8proc.h REQUIRED)
find_library(ONDRA_UTF8PROC_LIBRARY utf8proc REQUIRED)

ondra_interface_target(PkgConfig::LIBZIP LINKS libzip::zip)
ondra_interface_target(PkgConfig::RE2 LINKS re2::re2)
ondra_interface_target(PkgConfig::MD4C INCLUDES ${ONDRA_MD4C_INCLUDE} LINKS ${ONDRA_MD4C_LIBRARY})
# A static utf8proc: without UTF8PROC_STATIC its header asks for the DLL.
ondra_interface_target(PkgConfig::UTF8PROC INCLUDES ${ONDRA_UTF8PROC_INCLUDE}
  DEFINES UTF8PROC_STATIC LINKS ${ONDRA_UTF8PROC_LIBRARY})

# libssh on mbedtls, both static: LIBSSH_STATIC keeps libssh's header from
# asking for its DLL. Their sessions on several threads lock through MinGW's
# pthreads; mbedtls takes its random bytes from advapi32; libssh reads a
# scoped IPv6 address's interface through IPHLPAPI, loaded on first use.
find_path(ONDRA_LIBSSH_INCLUDE libssh/libssh.h REQUIRED)
find_library(ONDRA_LIBSSH_LIBRARY ssh REQUIRED)
set(ondra_mbedtls_libraries)
foreach(lib mbedtls mbedx509 mbedcrypto)
  find_library(ONDRA_${lib}_LIBRARY ${lib} REQUIRED)
  list(APPEND ondra_mbedtls_libraries ${ONDRA_${lib}_LIBRARY})
endforeach()
ondra_interface_target(PkgConfig::LIBSSH INCLUDES ${ONDRA_LIBSSH_INCLUDE} DEFINES LIBSSH_STATIC
  LINKS ${ONDRA_LIBSSH_LIBRARY} ${ondra_mbedtls_libraries} ZLIB::ZLIB Threads::Threads
        ${ONDRA_DELAY_LOADED_iphlpapi} ws2_32 shell32 advapi32)

# The layers still name OpenSSL::Crypto until its uses sit behind the
# platform layer; on Windows the name links nothing.
ondra_interface_target(OpenSSL::Crypto)
