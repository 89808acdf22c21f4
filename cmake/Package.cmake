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
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "net")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# Two packages: the client, and the server with its services, which a
# machine that only serves installs alone.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL client server)
set(CPACK_DEBIAN_CLIENT_PACKAGE_NAME "vintrel")
set(CPACK_DEBIAN_SERVER_PACKAGE_NAME "vintrel-lobbyd")
set(CPACK_DEBIAN_CLIENT_DESCRIPTION "desktop client for an online game lobby
Vintrel connects to a game lobby server: log in or create an account, see the
rooms and who is online, chat in colour with typed commands, look at
profiles and the games on offer, with music and sound effects.")
set(CPACK_DEBIAN_SERVER_DESCRIPTION "lobby server for the Vintrel client
vintrel-lobbyd keeps the accounts, the chat and the players online of a
Vintrel lobby, on an SQLite file or, for several servers that are one lobby,
on a PostgreSQL database. It comes with a systemd system service and a user
unit, health and Prometheus metrics pages, and commands to back up, move
and administer a running lobby.")
# Opened at run time, so no library link names them: Qt's X11 platform
# plugin, a General MIDI SoundFont for the music, the fonts the windows use;
# the server's SQL drivers.
set(VINTREL_CLIENT_DEPENDS "qt6-qpa-plugins, timgm6mb-soundfont | sf3-soundfont-gm, fonts-liberation2, fonts-dejavu-core")
set(CPACK_DEBIAN_CLIENT_PACKAGE_SUGGESTS "vintrel-lobbyd")
set(VINTREL_SERVER_DEPENDS "libqt6sql6-sqlite")
set(CPACK_DEBIAN_SERVER_PACKAGE_RECOMMENDS "libqt6sql6-psql")
configure_file(${CMAKE_CURRENT_LIST_DIR}/../packaging/conffiles.in ${CMAKE_BINARY_DIR}/packaging/control/conffiles @ONLY)
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/packaging/control/conffiles)
set(VINTREL_PACKAGE_MODULE_ARGS "")
if(VINTREL_WEBENGINE)
  set(VINTREL_PACKAGE_MODULE_ARGS "-dRecommends -e$<TARGET_FILE:vintrel-webengine>")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/PackageDependencies.cmake.in ${CMAKE_BINARY_DIR}/PackageDependencies.cmake.in @ONLY)
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/PackageDependencies.cmake INPUT ${CMAKE_BINARY_DIR}/PackageDependencies.cmake.in)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/PackageDependencies.cmake)
include(CPack)
