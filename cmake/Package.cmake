# `cpack -G DEB` in the build folder makes the Debian package. Its library
# dependencies come from the linked libraries (dpkg-shlibdeps, run by
# cmake/PackageDependencies.cmake.in); the rest are what the program opens at
# run time.
set(VINTREL_MAINTAINER "Vintrel developers <vintrel@example.org>")
# This version's release, for the changelog and the catalogue entry.
set(VINTREL_RELEASE_DATE "2026-12-24")
set(VINTREL_RELEASE_TIME "Thu, 24 Dec 2026 12:00:00 +0000")

set(CPACK_PACKAGE_NAME "vintrel")
set(CPACK_PACKAGE_VENDOR "The Vintrel developers")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_RPM_PACKAGE_LICENSE "GPL-3.0-or-later")
set(CPACK_PACKAGE_CONTACT "${VINTREL_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop client for an online game lobby")
set(CPACK_PACKAGE_DESCRIPTION "Vintrel connects to a game lobby server: log in or create an account, see the
rooms and who is online, chat in colour with typed commands, look at
profiles and the games on offer, with music and sound effects.
.
The package also holds vintrel-lobbyd, a small lobby server, and a systemd
user unit that runs it.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "net")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
# Opened at run time, so no library link names them: Qt's X11 platform
# plugin, the SQLite driver of the server's database, a General MIDI
# SoundFont for the music, the fonts the windows use.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "qt6-qpa-plugins, libqt6sql6-sqlite, timgm6mb-soundfont | sf3-soundfont-gm, fonts-liberation2, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(VINTREL_PACKAGE_MODULE_ARGS "")
if(VINTREL_WEBENGINE)
  set(VINTREL_PACKAGE_MODULE_ARGS "-dRecommends -e$<TARGET_FILE:vintrel-webengine>")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/PackageDependencies.cmake.in ${CMAKE_BINARY_DIR}/PackageDependencies.cmake.in @ONLY)
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/PackageDependencies.cmake INPUT ${CMAKE_BINARY_DIR}/PackageDependencies.cmake.in)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/PackageDependencies.cmake)
include(CPack)
