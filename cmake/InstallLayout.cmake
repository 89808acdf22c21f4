# Where an installed Vintrel keeps its parts, under one application id. The
# executables find their data and the web engine module relative to their
# own folder, so an installed tree works wherever it is unpacked.
include(GNUInstallDirs)
set(VINTREL_APP_ID "org.vintrel.Vintrel")
set(VINTREL_INSTALL_DATADIR "${CMAKE_INSTALL_DATADIR}/vintrel")
set(VINTREL_INSTALL_MODULEDIR "${CMAKE_INSTALL_LIBDIR}/vintrel")
set(VINTREL_WEBENGINE_MODULE "vintrel-webengine${CMAKE_SHARED_MODULE_SUFFIX}")

function(vintrel_path_from_bin out destination)
  file(RELATIVE_PATH relative "/root/${CMAKE_INSTALL_BINDIR}" "/root/${destination}")
  set(${out} "${relative}" PARENT_SCOPE)
endfunction()
vintrel_path_from_bin(VINTREL_DATA_FROM_BIN "${VINTREL_INSTALL_DATADIR}")
vintrel_path_from_bin(VINTREL_MODULE_FROM_BIN "${VINTREL_INSTALL_MODULEDIR}")
