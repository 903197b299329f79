// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "BestiaryTestSupport.h"

#include "bestiary/Browser.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace velmar {
namespace {

using test::MakeRecord;

Lines FileOf(const std::vector<Lines>& records, const Lines& tail = {}) {
    Lines lines;
    for (const Lines& record : records)
        lines.insert(lines.size(), record);
    lines.insert(lines.size(), tail);
    return lines;
}

TEST(Browser, ListsTheNamesOfWholeRecordsAndMatchesTheLastEqualOne) {
    const struct {
        const char* what;
        Lines lines;
        std::vector<Bytes> names;
        Bytes text;
        int match;
    } cases[] = {
        {"empty file", {}, {}, "Orc", -1},
        {"fresh file", {" "}, {}, " ", -1},
        {"two records",
         FileOf({MakeRecord("Orc"), MakeRecord("Troll")}),
         {"Orc", "Troll"},
         "Troll",
         1},
        {"a partial record after them",
         FileOf({MakeRecord("Orc")}, {"Elf", "x"}),
         {"Orc"},
         "Elf",
         -1},
        {"twins: the later wins",
         FileOf({MakeRecord("Orc"), MakeRecord("Orc")}),
         {"Orc", "Orc"},
         "Orc",
         1},
        {"case counts", FileOf({MakeRecord("Orc")}), {"Orc"}, "orc", -1},
        {"the beginning of a name is not the name", FileOf({MakeRecord("Orc")}), {"Orc"}, "Or", -1},
        {"an empty text matches nothing", FileOf({MakeRecord("")}), {""}, "", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        SaveBestiaryFile(dir.file("a.bst"), c.lines);
        Browser browser;
        browser.load(dir.file("a.bst"));
        EXPECT_EQ(browser.lines(), c.lines);
        EXPECT_EQ(browser.listedCount(), 0u) << "nothing is listed before list()";
        browser.list();
        ASSERT_EQ(browser.listedCount(), c.names.size());
        for (std::size_t k = 0; k < c.names.size(); ++k)
            EXPECT_EQ(browser.listedName(k), c.names[k]);
        EXPECT_EQ(browser.matchListed(c.text), c.match);
        for (const Bytes& name : c.names)
            EXPECT_TRUE(browser.listsNameOfSize(name.size())) << name;
        // The list shares the loaded bytes.
        if (!c.lines.empty()) {
            EXPECT_TRUE(browser.listed().sharesLine(browser.lines(), 0));
        }
    }
}

TEST(Browser, KnowsWhichNameSizesItLists) {
    test::TempDir dir;
    SaveBestiaryFile(dir.file("a.bst"), FileOf({MakeRecord("Orc"), MakeRecord("Troll")}));
    Browser browser;
    browser.load(dir.file("a.bst"));
    EXPECT_FALSE(browser.listsNameOfSize(3)) << "nothing listed yet";
    browser.list();
    for (const auto& [size, listed] : {std::pair{0u, false}, {3u, true}, {4u, false}, {5u, true}})
        EXPECT_EQ(browser.listsNameOfSize(size), listed) << size;
}

TEST(Browser, TheCardIsTheChosenRecordsSixteenLines) {
    test::TempDir dir;
    const Lines orc = MakeRecord("Orc", "3+1");
    const Lines troll = MakeRecord("Troll", "5+2");
    SaveBestiaryFile(dir.file("a.bst"), FileOf({orc, troll}, {"tail"}));
    Browser browser;
    browser.load(dir.file("a.bst"));
    const Browser::Card card = browser.card(1);
    for (std::size_t k = 0; k < CreatureRecordLines; ++k)
        EXPECT_EQ(card[k], troll[k]) << k;
    EXPECT_EQ(browser.card(0)[2], "3+1");
}

TEST(Browser, AFailedLoadEmptiesTheLinesAndKeepsTheList) {
    test::TempDir dir;
    SaveBestiaryFile(dir.file("a.bst"), FileOf({MakeRecord("Orc"), MakeRecord("Troll")}));
    Browser browser;
    browser.load(dir.file("a.bst"));
    browser.list();
    EXPECT_THROW(browser.load(dir.file("gone.bst")), FileOpenError);
    EXPECT_TRUE(browser.lines().empty());
    // The box still lists the creatures of the file before, but their cards
    // are gone: the first line asked for is named.
    EXPECT_EQ(browser.listedCount(), 2u);
    EXPECT_EQ(browser.matchListed("Troll"), 1);
    try {
        (void)browser.card(1);
        ADD_FAILURE() << "a card of no lines was given";
    } catch (const ListIndexError& e) {
        EXPECT_STREQ(e.what(), "List index out of bounds (16)");
    }
    browser.clearList();
    EXPECT_EQ(browser.listedCount(), 0u);
    EXPECT_EQ(browser.matchListed("Troll"), -1);
}

} // namespace
} // namespace velmar
