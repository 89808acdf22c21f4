# Where an installed Vintrel keeps its parts, under one application id. The
# executables find their data and their modules (the web engine, the audio)
# relative to their own folder, so an installed tree works wherever it is
# unpacked.
include(GNUInstallDirs)
set(VINTREL_APP_ID "org.vintrel.Vintrel")
set(VINTREL_INSTALL_DATADIR "${CMAKE_INSTALL_DATADIR}/vintrel")
# A private module folder in the multiarch library folder where there is one
# (Debian's place for plugins, and one that needs no ldconfig).
if(CMAKE_LIBRARY_ARCHITECTURE)
  set(VINTREL_INSTALL_MODULEDIR "lib/${CMAKE_LIBRARY_ARCHITECTURE}/vintrel")
else()
  set(VINTREL_INSTALL_MODULEDIR "${CMAKE_INSTALL_LIBDIR}/vintrel")
endif()
set(VINTREL_WEBENGINE_MODULE "vintrel-webengine${CMAKE_SHARED_MODULE_SUFFIX}")
set(VINTREL_AUDIO_MODULE "vintrel-audio${CMAKE_SHARED_MODULE_SUFFIX}")

function(vintrel_path_from_bin out destination)
  file(RELATIVE_PATH relative "/root/${CMAKE_INSTALL_BINDIR}" "/root/${destination}")
  set(${out} "${relative}" PARENT_SCOPE)
endfunction()
vintrel_path_from_bin(VINTREL_DATA_FROM_BIN "${VINTREL_INSTALL_DATADIR}")
vintrel_path_from_bin(VINTREL_MODULE_FROM_BIN "${VINTREL_INSTALL_MODULEDIR}")
