// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/ComboTextMatch.h"

namespace velmar {

int ComboTextMatch(std::string_view text, const std::vector<Bytes>& items) {
    if (text.empty())
        return -1;
    int match = -1;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i] == text)
            match = static_cast<int>(i);
    return match;
}

} // namespace velmar
