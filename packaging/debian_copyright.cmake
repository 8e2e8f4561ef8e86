# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the Debian copyright file (machine-readable format 1.0) from LICENSE: its
# copyright line and the notice above the licence's full text, which Debian keeps once in
# /usr/share/common-licenses.
#   cmake -D LICENSE=... -D OUTPUT=... -D SOURCE_URL=... -D CONTACT=... -P debian_copyright.cmake
file(STRINGS ${LICENSE} lines)
set(copyright "")
set(notice "")
set(inNotice OFF)
foreach(line IN LISTS lines)
  if(line MATCHES "^Copyright \\(C\\) (.*)$" AND copyright STREQUAL "")
    set(copyright ${CMAKE_MATCH_1})
    set(inNotice ON)
    continue()
  endif()
  if(line MATCHES "^SPDX-License-Identifier:")
    break()
  endif()
  if(inNotice)
    if(line STREQUAL "")
      string(APPEND notice " .\n")
    else()
      string(APPEND notice " ${line}\n")
    endif()
  endif()
endforeach()
if(copyright STREQUAL "" OR notice STREQUAL "")
  message(FATAL_ERROR "${LICENSE} has no copyright line and notice")
endif()
# The blank lines around the notice are the paragraph's own.
string(REGEX REPLACE "^ \\.\n" "" notice "${notice}")
string(REGEX REPLACE "( \\.\n)+$" "" notice "${notice}")
file(WRITE ${OUTPUT}
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Kaleidra
Upstream-Contact: ${CONTACT}
Source: ${SOURCE_URL}

Files: *
Copyright: ${copyright}
License: GPL-3+

License: GPL-3+
${notice} .
 On Debian systems, the complete text of the GNU General Public License
 version 3 can be found in \"/usr/share/common-licenses/GPL-3\".
")
