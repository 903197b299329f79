// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The one length past which a line is shown cut short. Only painting uses it:
// a name or card line longer than DisplayLineLimit bytes is drawn as its
// first DisplayLineLimit characters and "…", while matching, the combat
// rules, the editor and saving always work on the whole line. A checker that
// warns of lines the windows cannot show whole uses the same number.

#include <cstddef>

namespace velmar {

inline constexpr std::size_t DisplayLineLimit = 65536;

} // namespace velmar
