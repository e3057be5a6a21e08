# What `cmake --install` puts in place, and the Debian package `cpack`
# makes of it: the program, its manual page, its completion scripts, its
# README and the release history; nothing else (no tests, no simulator, no
# examples). RELEASING.md says how a release is made.
include(GNUInstallDirs)

set(files ${CMAKE_BINARY_DIR}/install_files)
find_program(ONDRA_GZIP gzip REQUIRED)

install(TARGETS ondra RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The README a user of the package reads; the tree's own README.md is the
# developer's (building, tests, benchmarks) and stays in the tree.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/README.user.md
  DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME README.md)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The release history, in Debian's changelog form, compressed as Debian
# keeps it: best compression, and no name or time in the gzip header, so two
# builds give the same bytes (likewise the manual page).
add_custom_command(OUTPUT ${files}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/packaging/changelog ${files}/changelog
  COMMAND ${ONDRA_GZIP} -9nf ${files}/changelog
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog
  VERBATIM)
add_custom_target(ondra_changelog ALL DEPENDS ${files}/changelog.gz)
install(FILES ${files}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

if(TARGET ondra_make_install_files)
  add_custom_command(
    OUTPUT ${files}/ondra.1 ${files}/ondra.bash ${files}/_ondra ${files}/ondra.fish
    COMMAND ondra_make_install_files ${files}
    DEPENDS ondra_make_install_files
    COMMENT "Writing the manual page and the completion scripts"
    VERBATIM)
  add_custom_command(OUTPUT ${files}/ondra.1.gz
    COMMAND ${ONDRA_GZIP} -9nkf ${files}/ondra.1
    DEPENDS ${files}/ondra.1
    VERBATIM)
  add_custom_target(ondra_install_files ALL
    DEPENDS ${files}/ondra.1.gz ${files}/ondra.bash ${files}/_ondra ${files}/ondra.fish)

  find_program(ONDRA_GROFF groff)
  find_program(ONDRA_MAN man)
  if(ONDRA_GROFF AND ONDRA_MAN)
    add_test(NAME ManPage.RendersWithoutWarnings
      COMMAND ${CMAKE_COMMAND} -DPAGE=${files}/ondra.1 -DGROFF=${ONDRA_GROFF} -DMAN=${ONDRA_MAN}
              -P ${CMAKE_SOURCE_DIR}/cmake/check_man_page.cmake)
  endif()

  install(FILES ${files}/ondra.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  # Where bash-completion and fish load a command's completion from when it
  # is first completed, under /usr and /usr/local alike.
  install(FILES ${files}/ondra.bash
    DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME ondra)
  install(FILES ${files}/ondra.fish DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d)
  # zsh reads a package's completion (prefix /usr) from vendor-completions,
  # and a local one (/usr/local) from site-functions. The prefix is known
  # only when installing: cpack installs into a staging copy of /usr.
  install(CODE "
    if(CMAKE_INSTALL_PREFIX MATCHES \"/usr$\")
      set(ondra_zsh_folder vendor-completions)
    else()
      set(ondra_zsh_folder site-functions)
    endif()
    file(INSTALL \"${files}/_ondra\"
      DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/zsh/\${ondra_zsh_folder}\")
  ")
endif()

set(ONDRA_PACKAGE_MAINTAINER "Ostrand <ondra@ostrand.example>"
  CACHE STRING "The Maintainer field of the Debian package")

# The Windows installer: an MSI made with wixl (msitools), target ondra_msi.
if(WIN32)
  find_program(ONDRA_WIXL wixl)
  if(ONDRA_WIXL)
    set(msi ${CMAKE_BINARY_DIR}/packages/ondra-${PROJECT_VERSION}-x64.msi)
    add_custom_command(OUTPUT ${msi}
      COMMAND bash ${CMAKE_SOURCE_DIR}/packaging/make-msi.sh $<TARGET_FILE:ondra> ${PROJECT_VERSION} ${msi}
      DEPENDS ondra ${CMAKE_SOURCE_DIR}/packaging/ondra.wxs ${CMAKE_SOURCE_DIR}/packaging/make-msi.sh
      COMMENT "Making the Windows installer"
      VERBATIM)
    add_custom_target(ondra_msi DEPENDS ${msi})
  endif()
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGE_NAME ondra)
  set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
  set(CPACK_PACKAGE_CONTACT "${ONDRA_PACKAGE_MAINTAINER}")
  set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
  set(CPACK_STRIP_FILES ON)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
  set(CPACK_DEBIAN_PACKAGE_SECTION admin)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [=[installs, upgrades and converts Kolvex through Tarrow
Ondra, the Ostrand Installation Manager, installs, upgrades and converts
Kolvex (KX), a server product spread over several Linux hosts: a primary
server, optionally a replica, compilers, and a database server with its own
replica.

Ondra does no remote work itself: it drives the orchestration tool Tarrow
through the plans of the deployment module corvane, which it carries inside
itself. It offers a full-screen wizard in the terminal and plain commands
that run a plan from a parameters file, and it installs Tarrow when it is
missing.]=])
  include(CPack)
endif()
