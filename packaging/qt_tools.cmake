# SPDX-License-Identifier: GPL-3.0-or-later
# Qt's build tools as the release builds use them: rcc writes SOURCE_DATE_EPOCH in place of
# each resource's file time (a fresh checkout's times are the checkout's), and lrelease
# compiles the translations.
get_target_property(qtRcc Qt6::rcc IMPORTED_LOCATION)
if(NOT qtRcc)
  get_target_property(qtRcc Qt6::rcc LOCATION)
endif()
set(KALEIDRA_RCC ${CMAKE_BINARY_DIR}/packaging/rcc)
file(CONFIGURE OUTPUT ${KALEIDRA_RCC} @ONLY CONTENT [[#!/bin/sh
# Qt's rcc with the release's time for the resources' file times (packaging/qt_tools.cmake).
if [ -z "${SOURCE_DATE_EPOCH:-}" ] && [ -n "@KALEIDRA_SOURCE_DATE_EPOCH@" ]; then
  SOURCE_DATE_EPOCH=@KALEIDRA_SOURCE_DATE_EPOCH@
  export SOURCE_DATE_EPOCH
fi
exec "@qtRcc@" "$@"
]])
file(CHMOD ${KALEIDRA_RCC} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
     GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

find_program(KALEIDRA_LRELEASE NAMES lrelease lrelease-qt6
             HINTS "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}" /usr/lib/qt6/bin REQUIRED)
# The window's translations, compiled beside the program (build/translations, where the
# build tree's program looks) and installed with the shared files.
set(KALEIDRA_LANGUAGES de)
set(KALEIDRA_TRANSLATIONS)
foreach(language IN LISTS KALEIDRA_LANGUAGES)
  set(qm ${CMAKE_BINARY_DIR}/translations/kaleidra_${language}.qm)
  add_custom_command(OUTPUT ${qm}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/translations
    COMMAND ${KALEIDRA_LRELEASE} -silent ${PROJECT_SOURCE_DIR}/translations/kaleidra_${language}.ts
            -qm ${qm}
    DEPENDS ${PROJECT_SOURCE_DIR}/translations/kaleidra_${language}.ts VERBATIM)
  list(APPEND KALEIDRA_TRANSLATIONS ${qm})
endforeach()
add_custom_target(kaleidra_translations ALL DEPENDS ${KALEIDRA_TRANSLATIONS})
