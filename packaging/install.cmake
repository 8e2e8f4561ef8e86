# SPDX-License-Identifier: GPL-3.0-or-later
# What `cmake --install` puts where, and the Debian package CPack makes of it. The
# installed program finds its shared files from its own location: <prefix>/bin/.. is the
# prefix, and its files are in <prefix>/share/kaleidra.
include(GNUInstallDirs)
# The documentation folder is named for the package, not for the CMake project (unless
# the builder chose one).
if(CMAKE_INSTALL_DOCDIR STREQUAL "${CMAKE_INSTALL_DATAROOTDIR}/doc/${PROJECT_NAME}")
  set(CMAKE_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/kaleidra)
endif()

set(KALEIDRA_DATA_DIR ${CMAKE_INSTALL_DATADIR}/kaleidra)
set(KALEIDRA_APP_ID org.codeberg.kaleidra.Kaleidra)
set(KALEIDRA_SOURCE_URL https://codeberg.org/kaleidra/kaleidra)

# Manual pages and the changelog compressed as Debian wants them (-n: no name or time, so
# the same sources give the same bytes). The changelog and the copyright file are those of
# the Debian source package.
set(packaging_out ${CMAKE_BINARY_DIR}/packaging)
set(gzipped)
foreach(source cli/kaleidra-render.1 packaging/kaleidra.1 debian/changelog)
  get_filename_component(name ${source} NAME)
  add_custom_command(OUTPUT ${packaging_out}/${name}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${packaging_out}
    COMMAND sh -c "gzip -9n -c \"$1\" > \"$2\"" sh ${PROJECT_SOURCE_DIR}/${source}
            ${packaging_out}/${name}.gz
    DEPENDS ${PROJECT_SOURCE_DIR}/${source} VERBATIM)
  list(APPEND gzipped ${packaging_out}/${name}.gz)
endforeach()
add_custom_target(packaging_files ALL DEPENDS ${gzipped})

install(TARGETS kaleidra-render RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET kaleidra)
  install(TARGETS kaleidra RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${KALEIDRA_TRANSLATIONS} DESTINATION ${KALEIDRA_DATA_DIR}/translations)
endif()
install(FILES ${packaging_out}/kaleidra-render.1.gz ${packaging_out}/kaleidra.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${packaging_out}/changelog.gz
              ${PROJECT_SOURCE_DIR}/debian/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${KALEIDRA_DATA_DIR}/examples
        FILES_MATCHING PATTERN "*.cfg")
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/help/ DESTINATION ${KALEIDRA_DATA_DIR}/help)
# The palettes folder also holds the tool that draws their strips.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/palettes/ DESTINATION ${KALEIDRA_DATA_DIR}/palettes
        FILES_MATCHING PATTERN "*.map")

install(FILES ${PROJECT_SOURCE_DIR}/packaging/${KALEIDRA_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${KALEIDRA_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/kaleidra-mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME ${KALEIDRA_APP_ID}.xml)
# The icon under the application ID, as the desktop entry and the metainfo name it.
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/kaleidra-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${KALEIDRA_APP_ID}.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/resources/kaleidra.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${KALEIDRA_APP_ID}.svg)

# cpack -G DEB in the build folder: kaleidra_<version>_<arch>.deb.
set(CPACK_PACKAGE_NAME kaleidra)
set(CPACK_PACKAGE_VENDOR "Kaleidra")
set(CPACK_PACKAGE_CONTACT ${KALEIDRA_CONTACT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Coloured images from orbits of chaotic maps and flows")
# Debian's extended description: lines of at most 80 columns, as written here.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Kaleidra iterates chaotic maps and flows millions of times and colours where\n"
       "the orbit lands. The package holds the Qt program, the command-line renderer\n"
       "kaleidra-render (images, animations, posters and batches) and example\n"
       "configurations.")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${KALEIDRA_SOURCE_URL})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "ffmpeg, parallel")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, xdg-utils")
# The archive's times are the release's (cpack reads SOURCE_DATE_EPOCH while it packs).
set(CPACK_PROJECT_CONFIG_FILE ${packaging_out}/cpack_options.cmake)
file(CONFIGURE OUTPUT ${CPACK_PROJECT_CONFIG_FILE} @ONLY CONTENT [[
if("$ENV{SOURCE_DATE_EPOCH}" STREQUAL "" AND NOT "@KALEIDRA_SOURCE_DATE_EPOCH@" STREQUAL "")
  set(ENV{SOURCE_DATE_EPOCH} "@KALEIDRA_SOURCE_DATE_EPOCH@")
endif()
]])
include(CPack)
