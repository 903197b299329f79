// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/RandomSource.h"

#include <chrono>

namespace velmar {

// Subtracts the current time floored to whole days from itself; the remainder is at most 86399999,
// so the cast to 32 bits loses nothing.
std::uint32_t SystemClock::MillisecondsSinceMidnightUtc() const {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const auto sinceMidnight = now - floor<days>(now);
    return static_cast<std::uint32_t>(duration_cast<milliseconds>(sinceMidnight).count());
}

} // namespace velmar
