// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The most memory this process has held so far (VmHWM of /proc/self/status),
// in KiB, or -1 where the system does not say. Header-only, so that the
// memory tests and the benchmarks, which build without the test libraries,
// read it the same way.

#include <fstream>
#include <string>

namespace velmar::test {

inline long PeakResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            long kib = 0;
            status >> kib;
            return kib;
        }
        status.ignore(1 << 12, '\n');
    }
    return -1;
}

} // namespace velmar::test
