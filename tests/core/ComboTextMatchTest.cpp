// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/ComboTextMatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmar {
namespace {

// Checks the search for a text in a list of items, which returns the index of the match or -1. The
// comparison is by whole bytes, so case, blanks, diacritics and embedded zeros all count. Among
// equal items the last one wins, and an empty text finds nothing, not even an empty item.
TEST(ComboTextMatch, MatchRules) {
    // "\xC8" is "Č" and "\xE8" is "č" in code page 1250.
    const std::vector<Bytes> names = {"Orc",
                                      "\xC8"
                                      "ert",
                                      "Skřet",
                                      "Orc",
                                      "Troll",
                                      ""};
    const struct {
        const char* what;
        // Literals are split after an escape such as \xC8 because the e that follows is a hex
        // digit and would become part of it.
        Bytes text;
        std::vector<Bytes> items;
        int expected;
    } cases[] = {
        {"a single item", "Troll", {"Troll"}, 0},
        {"the only equal item", "Troll", names, 4},
        {"the last of equal items wins", "Orc", names, 3},
        {"every item equal", "a", {"a", "a", "a"}, 2},
        {"empty text against an empty item", "", names, -1},
        {"empty text, no items", "", {}, -1},
        {"no items", "Orc", {}, -1},
        {"letter case counts", "orc", names, -1},
        {"upper case counts", "ORC", names, -1},
        {"diacritics count",
         "\xE8"
         "ert",
         names, -1},
        {"diacritics are exact",
         "\xC8"
         "ert",
         names, 1},
        {"without the diacritic", "Cert", names, -1},
        {"a prefix", "Or", names, -1},
        {"a longer text", "Orcs", names, -1},
        {"a trailing blank", "Orc ", names, -1},
        {"a leading blank", " Orc", names, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ComboTextMatch(c.text, c.items), c.expected);
    }
}

TEST(ComboTextMatch, ComparesWholeBytesIncludingZeros) {
    using namespace std::string_literals;
    // The s suffix keeps all three bytes; a plain literal would end at the zero and equal the
    // second item.
    const std::vector<Bytes> items = {"a\0b"s, "a"};
    EXPECT_EQ(ComboTextMatch("a\0b"s, items), 0);
    EXPECT_EQ(ComboTextMatch("a", items), 1);
    EXPECT_EQ(ComboTextMatch("a\0"s, items), -1);
}

} // namespace
} // namespace velmar
