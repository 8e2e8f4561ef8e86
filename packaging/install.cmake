# What `cmake --install` puts where, and the Debian package CPack makes of it. The
# installed program finds its shared files from its own location: <prefix>/bin/.. is the
# prefix, and its files are in <prefix>/share/kaleidra.
# The documentation folder is named for the package, not for the CMake project.
set(CMAKE_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/kaleidra CACHE PATH "Documentation")
include(GNUInstallDirs)

set(KALEIDRA_DATA_DIR ${CMAKE_INSTALL_DATADIR}/kaleidra)

install(TARGETS kaleidra-render RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET kaleidra)
  install(TARGETS kaleidra RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(FILES ${PROJECT_SOURCE_DIR}/cli/kaleidra-render.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${KALEIDRA_DATA_DIR}/examples
        FILES_MATCHING PATTERN "*.cfg")
# The help document and the palettes come with their own work; they are installed once
# their folders exist.
foreach(folder help palettes)
  set(source ${PROJECT_SOURCE_DIR}/docs/${folder})
  if(folder STREQUAL "palettes")
    set(source ${PROJECT_SOURCE_DIR}/palettes)
  endif()
  if(IS_DIRECTORY ${source})
    install(DIRECTORY ${source}/ DESTINATION ${KALEIDRA_DATA_DIR}/${folder})
  endif()
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

install(FILES ${PROJECT_SOURCE_DIR}/packaging/kaleidra.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/kaleidra-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME kaleidra.png)
endforeach()

# cpack -G DEB in the build folder: kaleidra_<version>_<arch>.deb.
set(CPACK_PACKAGE_NAME kaleidra)
set(CPACK_PACKAGE_VENDOR "Kaleidra")
set(CPACK_PACKAGE_CONTACT "Kaleidra developers <kaleidra@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Coloured images from orbits of chaotic maps and flows")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Kaleidra iterates chaotic maps and flows millions of times and colours where the "
       "orbit lands. The package holds the Qt program, the command-line renderer "
       "kaleidra-render (images, animations, posters and batches) and example configurations.")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "ffmpeg, parallel")
include(CPack)
