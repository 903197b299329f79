# SPDX-FileCopyrightText: 2026 Velmar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Read by ctest before it runs anything: every test runs under one locale,
# whatever the shell has, and the leak checker of the sanitizer build knows
# the platform's own leaks. A test that needs another locale sets it itself.
set(ENV{LC_ALL} "C.UTF-8")
set(ENV{LSAN_OPTIONS} "suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan.supp:print_suppressions=0")
