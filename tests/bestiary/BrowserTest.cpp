// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "BestiaryTestSupport.h"

#include "bestiary/Browser.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace velmar {
namespace {

using test::MakeRecord;

// The tests save small bestiary files, load them into a Browser and check its two separate states:
// the lines of the loaded file, and the list of names that list() takes from them. load() replaces
// the lines but leaves the list alone, so the list can outlive its file until it is renewed or
// cleared. A third concern is the file's identity, by which holdsUnchanged() decides whether the
// lines still stand for what is on disk. FileOf builds the files from whole records plus an
// optional incomplete tail.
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
        // Names the case in any failure message of this pass, as all cases run through the same
        // checks.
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
        // The result is an index into the list, or -1. For the twins both entries equal "Orc", and
        // 1 shows that the later is taken.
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
    // Orc has 3 bytes and Troll 5. Size 4 lies between them and must be false, so a mere range
    // from shortest to longest would not do.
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
    // Clearing is what ends the old list, and matching then finds nothing.
    browser.clearList();
    EXPECT_EQ(browser.listedCount(), 0u);
    EXPECT_EQ(browser.matchListed("Troll"), -1);
}

TEST(Browser, HoldsAFileUnchangedOnlyWhileItsIdentityProvesIt) {
    test::TempDir dir;
    const std::string a = dir.file("a.bst");
    const std::string b = dir.file("b.bst");
    SaveBestiaryFile(a, FileOf({MakeRecord("Orc")}));
    SaveBestiaryFile(b, FileOf({MakeRecord("Elf")}));
    Browser browser;
    // Times as fresh as the file system's clock step prove nothing yet: the
    // bytes decide.
    browser.load(a);
    EXPECT_TRUE(browser.holdsUnchanged(a));
    {
        // Writes one byte in place, turning "Orc" into "Erc": same file, same size, and possibly
        // the same time stamp, so only a look at the bytes can be sure to tell.
        const int fd = ::open(a.c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::pwrite(fd, "E", 1, 0), 1);
        ::close(fd);
    }
    EXPECT_FALSE(browser.holdsUnchanged(a));

    // Lets the file's times grow older than the clock step, so that the identity taken by the next
    // load can count as proof.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    browser.load(a);
    EXPECT_TRUE(browser.holdsUnchanged(a));
    EXPECT_TRUE(browser.identity().exists);
    EXPECT_FALSE(browser.holdsUnchanged(b)) << "another file";

    // Rewritten with the same size and its modification time put back: the
    // change time still tells.
    struct stat before {};
    // The times are read before the rewrite, as the modification time to put back would be lost
    // after it.
    ASSERT_EQ(::stat(a.c_str(), &before), 0);
    {
        // Opening with trunc keeps the same file, and "Elf" is as long as the name it replaces, so
        // neither the file number nor the size gives the change away.
        std::ofstream out(a, std::ios::binary | std::ios::trunc);
        out << JoinLines(FileOf({MakeRecord("Elf")}));
    }
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    // utimensat can set access and modification time but not the change time, which the call
    // itself moves forward.
    ASSERT_EQ(::utimensat(AT_FDCWD, a.c_str(), times, 0), 0);
    EXPECT_FALSE(browser.holdsUnchanged(a));

    // Lines taken from elsewhere carry no identity.
    browser.load(b);
    EXPECT_TRUE(browser.holdsUnchanged(b));
    // The lines taken equal those in b.bst, yet the answer must be no: without an identity, equal
    // content is no proof.
    browser.take(FileOf({MakeRecord("Elf")}));
    EXPECT_FALSE(browser.holdsUnchanged(b));
    EXPECT_FALSE(browser.identity().exists);

    // A failed load forgets what was loaded before.
    browser.load(b);
    // The file b.bst itself is untouched here; what is gone is the Browser's record of having
    // loaded it.
    EXPECT_THROW(browser.load(dir.file("gone.bst")), FileOpenError);
    EXPECT_FALSE(browser.holdsUnchanged(b));

    // Gone, or a link in place of the file, is no longer the file loaded.
    browser.load(b);
    // After the rename the old path is missing. The link then leads to the very file that was
    // loaded, with the same bytes, and still does not count as that file.
    ASSERT_EQ(::rename(b.c_str(), dir.file("c.bst").c_str()), 0);
    EXPECT_FALSE(browser.holdsUnchanged(b));
    ASSERT_EQ(::symlink("c.bst", b.c_str()), 0);
    EXPECT_FALSE(browser.holdsUnchanged(b));
}

} // namespace
} // namespace velmar
