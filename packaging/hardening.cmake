# SPDX-License-Identifier: GPL-3.0-or-later
# The hardening Debian's package builds get from dpkg-buildflags (with bindnow): fortified
# C library calls, stack protection, relocations read-only and bound at start. Only those
# flags are taken: optimisation and floating point stay as the top-level file sets them,
# so the pictures are the same bytes.
option(KALEIDRA_HARDENING "Build with the hardening flags of dpkg-buildflags" ON)
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(KALEIDRA_HARDENING AND DPKG_BUILDFLAGS AND NOT KALEIDRA_SANITIZE AND NOT KALEIDRA_FUZZ)
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
              ${DPKG_BUILDFLAGS} --get ${kind}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    foreach(flag IN LISTS flags)
      if(flag MATCHES "^-D_FORTIFY_SOURCE")
        # Fortification needs an optimised build.
        add_compile_options($<$<NOT:$<CONFIG:Debug>>:${flag}>)
      elseif(flag MATCHES "^-f(stack-protector|stack-clash-protection|cf-protection)")
        add_compile_options(${flag})
      elseif(flag MATCHES "^-Wl,")
        add_link_options(${flag})
      endif()
    endforeach()
  endforeach()
endif()
