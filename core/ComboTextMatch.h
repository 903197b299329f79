// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Ties an editable combo box's text to one of its items.
//
// Compares the text byte for byte with every item; the last equal item wins.
// An empty text never matches (the slot one past the last item reads as the
// empty text, so it cannot match either). Returns the index or -1:
//   ComboTextMatch("Orc", {"Orc", "orc", "Orc"}) == 2
//   ComboTextMatch("or",  {"Orc"}) == -1

#include "core/Bytes.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace velmar {

int ComboTextMatch(std::string_view text, const std::vector<Bytes>& items);

// The same over count items read one at a time by itemAt(i), so that a list
// of names kept elsewhere need not be copied:
//   ComboTextMatch("Orc", lines.size(), [&](std::size_t i) { return lines[i]; })
template <class ItemAt>
int ComboTextMatch(std::string_view text, std::size_t count, const ItemAt& itemAt) {
    if (text.empty())
        return -1;
    int match = -1;
    for (std::size_t i = 0; i < count; ++i)
        if (std::string_view(itemAt(i)) == text)
            match = static_cast<int>(i);
    return match;
}

} // namespace velmar
