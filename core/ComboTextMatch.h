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

#include <string_view>
#include <vector>

namespace velmar {

int ComboTextMatch(std::string_view text, const std::vector<Bytes>& items);

} // namespace velmar
