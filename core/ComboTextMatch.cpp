// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/ComboTextMatch.h"

namespace velmar {

int ComboTextMatch(std::string_view text, const std::vector<Bytes>& items) {
    return ComboTextMatch(text, items.size(),
                          [&](std::size_t i) -> const Bytes& { return items[i]; });
}

} // namespace velmar
