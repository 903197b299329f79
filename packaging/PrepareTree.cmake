# SPDX-FileCopyrightText: 2026 Velmar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Run by CPack on the package's tree before it packs it, as Debian's helpers
# would: every program is stripped of its symbols and of the sections that
# only the build needs, and every manual page not yet compressed is
# compressed with gzip -9n.
file(GLOB_RECURSE files "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(file ${files})
    if(IS_SYMLINK "${file}")
        continue()
    endif()
    if(file MATCHES "/share/man/" AND NOT file MATCHES "\\.gz$")
        execute_process(COMMAND gzip -9nf "${file}" COMMAND_ERROR_IS_FATAL ANY)
        continue()
    endif()
    file(READ "${file}" magic LIMIT 4 HEX)
    if(magic STREQUAL "7f454c46")
        execute_process(COMMAND "${CPACK_VELMAR_STRIP}" --remove-section=.comment
                                --remove-section=.note "${file}" COMMAND_ERROR_IS_FATAL ANY)
    endif()
endforeach()
