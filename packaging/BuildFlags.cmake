# SPDX-FileCopyrightText: 2026 Velmar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The compiler and linker flags of a Debian package build, from dpkg-buildflags
# with every hardening feature on (fortify, stack protector, relro, bind-now).
# They are added to whatever the preset gives.
find_program(VELMAR_DPKG_BUILDFLAGS_TOOL dpkg-buildflags REQUIRED)
function(velmar_dpkg_flag out what)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                ${VELMAR_DPKG_BUILDFLAGS_TOOL} --get ${what}
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    set(${out} "${flags}" PARENT_SCOPE)
endfunction()
velmar_dpkg_flag(VELMAR_DEB_CPPFLAGS CPPFLAGS)
velmar_dpkg_flag(VELMAR_DEB_CXXFLAGS CXXFLAGS)
velmar_dpkg_flag(VELMAR_DEB_LDFLAGS LDFLAGS)
string(APPEND CMAKE_CXX_FLAGS " ${VELMAR_DEB_CPPFLAGS} ${VELMAR_DEB_CXXFLAGS}")
string(APPEND CMAKE_EXE_LINKER_FLAGS " ${VELMAR_DEB_LDFLAGS}")
string(APPEND CMAKE_SHARED_LINKER_FLAGS " ${VELMAR_DEB_LDFLAGS}")
