# SPDX-License-Identifier: GPL-3.0-or-later
# The release, read from debian/changelog, the one place that names it: its newest entry
# gives the version (without the Debian revision) and the maintainer. Included before
# project(), which takes the version.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/../debian/changelog changelogLines)
list(GET changelogLines 0 newestEntry)
if(NOT newestEntry MATCHES "^kaleidra \\(([0-9][0-9.]*)(-[^)]*)?\\) ")
  message(FATAL_ERROR "debian/changelog does not begin with a kaleidra entry: ${newestEntry}")
endif()
set(KALEIDRA_RELEASE ${CMAKE_MATCH_1})
foreach(line IN LISTS changelogLines)
  if(line MATCHES "^ -- (.+ <[^>]+>)  (.+)$")
    set(KALEIDRA_CONTACT ${CMAKE_MATCH_1})
    break()
  endif()
endforeach()
if(NOT KALEIDRA_CONTACT)
  message(FATAL_ERROR "debian/changelog names no maintainer")
endif()

# SOURCE_DATE_EPOCH, the time written wherever a build would write the clock's: the one
# given, else the last commit's, else the newest changelog entry's. Builds of the same
# sources then give the same bytes.
set(KALEIDRA_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
if(KALEIDRA_SOURCE_DATE_EPOCH STREQUAL "")
  find_program(KALEIDRA_GIT git)
  if(KALEIDRA_GIT AND EXISTS ${CMAKE_CURRENT_LIST_DIR}/../.git)
    execute_process(COMMAND ${KALEIDRA_GIT} -C ${CMAKE_CURRENT_LIST_DIR}/.. log -1 --format=%ct
                    OUTPUT_VARIABLE KALEIDRA_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
                    ERROR_QUIET)
  endif()
endif()
if(NOT KALEIDRA_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
  find_program(KALEIDRA_PARSECHANGELOG dpkg-parsechangelog)
  if(KALEIDRA_PARSECHANGELOG)
    execute_process(COMMAND ${KALEIDRA_PARSECHANGELOG} -l ${CMAKE_CURRENT_LIST_DIR}/../debian/changelog
                            -STimestamp
                    OUTPUT_VARIABLE KALEIDRA_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
                    ERROR_QUIET)
  endif()
endif()
if(NOT KALEIDRA_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
  set(KALEIDRA_SOURCE_DATE_EPOCH "")
endif()
