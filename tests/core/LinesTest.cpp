// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/Lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace velmar {
namespace {

using namespace std::string_literals;
using Strings = std::vector<std::string>;

// Every byte value, line breaks and NUL included, is plain content.
std::string AllBytes() {
    std::string all;
    // The counter is an int because an 8-bit one could not reach 256 and the loop would not end.
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    return all;
}

TEST(Lines, EveryWayOfBuildingGivesTheSameLines) {
    const Strings expected = {"Orc", "", "3+1", AllBytes(), "a\r\nb\0c"s, ""};
    Lines pushed;
    for (const std::string& line : expected)
        pushed.push_back(line);
    // This list has one line too many, so the iterator range and pop_back rows must drop "tail" to
    // arrive at the same six lines.
    Lines longer = pushed;
    longer.push_back("tail");
    const struct {
        const char* how;
        Lines lines;
    } cases[] = {
        {"initializer list",
         {expected[0], expected[1], expected[2], expected[3], expected[4], expected[5]}},
        {"vector", Lines(expected)},
        {"push_back", pushed},
        {"iterator range", Lines(longer.begin(), longer.end() - 1)},
        {"pop_back",
         [&] {
             // The lambda edits its own copy, as the row before it still needs the extra line in
             // place.
             Lines l = longer;
             l.pop_back();
             return l;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        EXPECT_EQ(c.lines.toVector(), expected);
        // Comparing with a vector and comparing with another Lines are checked separately, and the
        // pushed list serves as the common reference for the other ways of building.
        EXPECT_EQ(c.lines, expected);
        EXPECT_EQ(c.lines, pushed);
        EXPECT_EQ(c.lines.size(), expected.size());
        EXPECT_EQ(c.lines.front(), "Orc");
        EXPECT_EQ(c.lines.back(), "");
        // The two empty lines add nothing: 3 for "Orc", 3 for "3+1", 256 for the byte table and 6
        // for the line with CR, LF and NUL inside, 268 together.
        EXPECT_EQ(c.lines.byteCount(), 3 + 3 + 256 + 6);
        // Saving adds a CR LF to each of the six lines, the empty ones and the last one included,
        // which makes 268 + 12 = 280.
        EXPECT_EQ(c.lines.savedSize(), 3 + 3 + 256 + 6 + 2 * 6);
    }
    // The extra parentheses keep the commas of the braced list from being taken as separators of
    // macro arguments.
    EXPECT_EQ(Lines(3, "ab"), (Strings{"ab", "ab", "ab"}));
    EXPECT_EQ(Lines(2), (Strings{"", ""}));
    EXPECT_TRUE(Lines().empty());
    EXPECT_TRUE(Lines(0, "x").empty());
}

TEST(Lines, ComparisonLooksAtEveryLineBoundary) {
    // The same bytes cut differently are different lists.
    EXPECT_NE((Lines{"ab", "c"}), (Lines{"a", "bc"}));
    // A trailing empty line adds no bytes, so the number of lines has to take part in the
    // comparison.
    EXPECT_NE((Lines{"abc"}), (Lines{"abc", ""}));
    EXPECT_NE((Lines{"abc"}), (Lines{"abd"}));
    EXPECT_NE((Lines{""}), Lines());
    EXPECT_EQ((Lines{"", ""}), (Strings{"", ""}));
    EXPECT_NE((Lines{"a"}), (Strings{"a", ""}));
    EXPECT_NE((Lines{"a", "b"}), (Strings{"a", "c"}));
}

TEST(Lines, IteratorsWorkWithRangeForAndAlgorithms) {
    const Lines lines = {"Elf", "Goblin", "Orc", "Troll"};
    Strings seen;
    for (std::string_view line : lines)
        seen.emplace_back(line);
    EXPECT_EQ(seen, lines.toVector());

    EXPECT_EQ(lines.end() - lines.begin(), 4);
    // lower_bound needs sorted lines, which these are. "Hobit" is absent and sorts between
    // "Goblin" and "Orc", so the search ends on "Orc".
    EXPECT_EQ(*std::lower_bound(lines.begin(), lines.end(), "Hobit"), "Orc");
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "Troll") - lines.begin(), 3);
    EXPECT_EQ(lines.begin()[1], "Goblin");
    EXPECT_EQ(lines.begin()->size(), 3u);
    auto it = lines.end();
    --it;
    EXPECT_EQ(*it, "Troll");
    EXPECT_TRUE(lines.begin() < it);
    // This is checked at compile time, so an iterator that loses one of the random access
    // operations stops the build instead of failing a test.
    static_assert(std::random_access_iterator<Lines::const_iterator>);
}

TEST(Lines, AtChecksTheIndex) {
    const Lines lines = {"a"};
    EXPECT_EQ(lines.at(0), "a");
    // The index equal to the size is the first one refused. The cast to void marks the result as
    // dropped on purpose.
    EXPECT_THROW((void)lines.at(1), std::out_of_range);
}

// Each editing operation is checked against the same change on a vector of
// strings, on a list with long and empty lines in it.
TEST(Lines, EditsMatchTheSameEditsOnAVector) {
    // Six lines, so position 6 in the rows below means the end of the list. The line of 300 bytes
    // makes edits move or drop a large stretch, and the empty lines give neighbours that share the
    // same byte position.
    const Strings start = {"Orc", "", "3+1", std::string(300, 'x'), "end", ""};
    const Strings longRecord = {"Goblin", std::string(1000, 'g'), ""};
    const Strings emptyLines = {"", ""};
    // Both functions must describe the same change, one on Lines and one on the vector that serves
    // as the model. A new operation is covered by adding one row.
    struct Case {
        const char* what;
        std::function<void(Lines&)> edit;
        std::function<void(Strings&)> model;
    };
    auto insertAt = [](std::size_t at, const Strings& added) {
        // The captures are by value because the added lines may be a temporary, as in insertAt(1,
        // {}), and the case runs long after this helper has returned.
        return Case{"insert", [=](Lines& l) { l.insert(at, Lines(added)); },
                    [=](Strings& v) {
                        v.insert(v.begin() + static_cast<std::ptrdiff_t>(at), added.begin(),
                                 added.end());
                    }};
    };
    auto replaceAt = [](std::size_t at, const Strings& by) {
        // Replacing overwrites lines from the given position and leaves their number as it was.
        // The copy into the model has no bounds check, so the position plus the new lines must
        // stay within the six: position 4 with two lines just fits.
        return Case{"replace", [=](Lines& l) { l.replace(at, Lines(by)); },
                    [=](Strings& v) {
                        std::copy(by.begin(), by.end(),
                                  v.begin() + static_cast<std::ptrdiff_t>(at));
                    }};
    };
    auto eraseAt = [](std::size_t at, std::size_t count) {
        // A count of 0 is a valid edit that changes nothing, and erasing six lines from position 0
        // leaves an empty list.
        return Case{"erase", [=](Lines& l) { l.erase(at, count); },
                    [=](Strings& v) {
                        const auto first = v.begin() + static_cast<std::ptrdiff_t>(at);
                        v.erase(first, first + static_cast<std::ptrdiff_t>(count));
                    }};
    };
    const Case cases[] = {
        insertAt(0, longRecord),
        insertAt(2, longRecord),
        insertAt(6, longRecord),
        insertAt(3, emptyLines),
        insertAt(1, {}),
        replaceAt(0, longRecord),
        replaceAt(3, longRecord),
        replaceAt(2, {"a", "b", "c"}),
        replaceAt(3, emptyLines),
        replaceAt(4, {"longer end", "x"}),
        eraseAt(0, 3),
        eraseAt(3, 1),
        eraseAt(4, 2),
        eraseAt(0, 6),
        eraseAt(1, 0),
        {"vector insert",
         [&](Lines& l) {
             // The source range starts at its second line, so an insert that copied from the start
             // of the other list's bytes would be noticed.
             const Lines added(longRecord);
             l.insert(l.begin() + 2, added.begin() + 1, added.end());
         },
         [&](Strings& v) { v.insert(v.begin() + 2, longRecord.begin() + 1, longRecord.end()); }},
        {"vector erase", [](Lines& l) { l.erase(l.begin() + 1, l.begin() + 4); },
         [](Strings& v) { v.erase(v.begin() + 1, v.begin() + 4); }},
        {"push_back", [](Lines& l) { l.push_back("new"); }, [](Strings& v) { v.push_back("new"); }},
        {"set longer", [](Lines& l) { l.set(1, "now longer"); },
         [](Strings& v) { v[1] = "now longer"; }},
        {"set shorter", [](Lines& l) { l.set(3, "x"); }, [](Strings& v) { v[3] = "x"; }},
        {"set last", [](Lines& l) { l.set(5, "last"); }, [](Strings& v) { v[5] = "last"; }},
        {"resize down", [](Lines& l) { l.resize(2); }, [](Strings& v) { v.resize(2); }},
        {"resize up", [](Lines& l) { l.resize(9, "fill"); },
         [](Strings& v) { v.resize(9, "fill"); }},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh list, so a failure points at one operation and not at what
        // earlier rows left behind.
        Lines lines(start);
        Strings model = start;
        c.edit(lines);
        c.model(model);
        EXPECT_EQ(lines, model) << c.what;
        // This compares the edited list with one built in a single step, so equality must not
        // depend on how a list came to hold its lines.
        EXPECT_EQ(lines, Lines(model)) << c.what;
    }
}

TEST(Lines, ManyRandomEditsStayInStepWithAVector) {
    std::mt19937 random(20240517);
    // The upper bound is included, so pick(model.size()) can give the position just past the last
    // line, where an insert appends.
    auto pick = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n)(random);
    };
    auto someLines = [&](std::size_t count) {
        // Lengths run from 0 to 20, so empty lines turn up too. Each line repeats one letter,
        // which makes misplaced bytes easy to spot in a failure message.
        Strings lines;
        for (std::size_t i = 0; i < count; ++i)
            lines.push_back(std::string(pick(20), static_cast<char>('a' + pick(25))));
        return lines;
    };
    Lines lines;
    Strings model;
    for (int step = 0; step < 2000; ++step) {
        const std::size_t at = pick(model.size());
        // Replace and erase must stay inside the list, and this is how many lines they may touch.
        // On the first step the list is empty, so it is 0 and both become edits of nothing.
        const std::size_t left = model.size() - at;
        switch (pick(3)) {
        case 0: {
            const Strings added = someLines(pick(20));
            lines.insert(at, Lines(added));
            model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), added.begin(),
                         added.end());
            break;
        }
        case 1: {
            const Strings by = someLines(pick(left));
            lines.replace(at, Lines(by));
            std::copy(by.begin(), by.end(), model.begin() + static_cast<std::ptrdiff_t>(at));
            break;
        }
        case 2: {
            // An erase takes at most 5 lines while an insert adds up to 20, so the list tends to
            // grow over the run. The template argument is spelled out because left and 5 have
            // different types.
            const std::size_t count = pick(std::min<std::size_t>(left, 5));
            lines.erase(at, count);
            const auto first = model.begin() + static_cast<std::ptrdiff_t>(at);
            model.erase(first, first + static_cast<std::ptrdiff_t>(count));
            break;
        }
        default: {
            const std::string line = someLines(1)[0];
            lines.push_back(line);
            model.push_back(line);
        }
        }
        // An assert stops at the first step that differs. Later steps build on it, so their
        // failures would say nothing new.
        ASSERT_EQ(lines, model) << "step " << step;
    }
}

TEST(Lines, AListCanBeInsertedIntoOrReplaceItself) {
    Lines lines = {"a", "bb", "ccc"};
    // The inserted lines are those from before the call: "a", then the whole old list, then the
    // old "bb" and "ccc". Reading the source while it is being shifted would give other lines.
    lines.insert(1, lines);
    EXPECT_EQ(lines, (Strings{"a", "a", "bb", "ccc", "bb", "ccc"}));
    Lines same = {"x", "yy"};
    same.replace(0, same);
    EXPECT_EQ(same, (Strings{"x", "yy"}));
    // Its own lines, while the buffer grows or the bytes move under them.
    Lines grown = {"abc", "de"};
    for (int i = 0; i < 100; ++i)
        grown.push_back(grown[0]);
    EXPECT_EQ(grown.size(), 102u);
    EXPECT_EQ(grown[1], "de");
    EXPECT_EQ(std::count(grown.begin(), grown.end(), "abc"), 101);
    grown.set(0, grown[1]);
    grown.set(1, grown[2]);
    EXPECT_EQ(Lines(grown.begin(), grown.begin() + 3), (Strings{"de", "abc", "abc"}));
}

TEST(Lines, CopiesAreIndependentAndClearGivesTheMemoryBack) {
    Lines original = {"Orc", "Troll"};
    Lines copy = original;
    copy.replace(0, {"Elf"});
    EXPECT_EQ(original, (Strings{"Orc", "Troll"}));
    EXPECT_EQ(copy, (Strings{"Elf", "Troll"}));

    Lines moved = std::move(copy);
    EXPECT_EQ(moved, (Strings{"Elf", "Troll"}));
    EXPECT_TRUE(copy.empty()); // NOLINT: a moved-from list is empty
    // A moved-from list can be assigned to again and then equals its source.
    copy = moved;
    EXPECT_EQ(copy, moved);

    original.clear();
    EXPECT_TRUE(original.empty());
    EXPECT_EQ(original.savedSize(), 0u);
    // A cleared list takes new lines like a fresh one, with nothing of the old content in front of
    // them.
    original.push_back("again");
    EXPECT_EQ(original, (Strings{"again"}));
}

// The saved text of a list, gathered from forEachSavedChunk, and how many
// spans it came in.
struct Saved {
    std::string text;
    // The views own no bytes, so they are valid only while the list they came from lives
    // unchanged. They are kept for their addresses, which show whether a span lies in the loaded
    // buffer.
    std::vector<std::string_view> spans;
};

Saved SavedText(const Lines& lines) {
    Saved saved;
    // The callback returns true for each span, and the whole walk must then report true. A
    // non-fatal check is used because an ASSERT needs a function that returns void.
    EXPECT_TRUE(lines.forEachSavedChunk([&](std::string_view span) {
        saved.text.append(span);
        saved.spans.push_back(span);
        return true;
    }));
    return saved;
}

std::string Joined(const Strings& lines) {
    std::string text;
    // The last line gets its CR LF too, so a text loaded without a final line end is saved two
    // bytes longer: "a" becomes "a" and CR LF.
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

enum class Save { AsRead, Changed };

// CR LF is one line end, while a lone CR or LF is one by itself. So LF CR between "a" and "b"
// makes an empty line, and so does CR CR LF. A NUL ends the text: what follows it is dropped, and
// a NUL in first place leaves no lines.
TEST(Lines, SplitInPlaceFollowsTheLineEndRules) {
    // AsRead: the loaded bytes are saved as they are, in one span straight
    // from the buffer; Changed: some line end is not CR LF, or a NUL cut the
    // text, so the saved text differs from what was read.
    const struct {
        std::string text;
        Strings lines;
        Save save;
    } cases[] = {
        {"", {}, Save::AsRead},
        {"a", {"a"}, Save::Changed},
        {"a\r\n", {"a"}, Save::AsRead},
        {"a\r\nb", {"a", "b"}, Save::Changed},
        {"a\nb", {"a", "b"}, Save::Changed},
        {"a\rb", {"a", "b"}, Save::Changed},
        {"a\nb\rc", {"a", "b", "c"}, Save::Changed},
        {"a\n\rb", {"a", "", "b"}, Save::Changed},
        {"a\r\n\r\nb", {"a", "", "b"}, Save::Changed},
        {"a\r\r\nb", {"a", "", "b"}, Save::Changed},
        {"\r\n", {""}, Save::AsRead},
        {"\r\n\r\n", {"", ""}, Save::AsRead},
        {"\n\n", {"", ""}, Save::Changed},
        {"\r", {""}, Save::Changed},
        {" \r\n", {" "}, Save::AsRead},
        {"a\r\nb\n", {"a", "b"}, Save::Changed},
        {"long line of many bytes\r\nand another one\r\n",
         {"long line of many bytes", "and another one"},
         Save::AsRead},
        {"a\0b\r\nc"s, {"a"}, Save::Changed},
        {"\0abc"s, {}, Save::Changed},
        {"a\r\n\0b\r\n"s, {"a"}, Save::Changed},
        {"\x8A"
         "akal\r\n\xC1"
         "bel\r\n",
         {"\x8A"
          "akal",
          "\xC1"
          "bel"},
         Save::AsRead},
        // Past the width of the vectorised pass: a CR LF split across two
        // blocks, and odd line ends after long regular runs.
        {std::string(31, 'x') + "\r\n" + std::string(40, 'y') + "\r\n",
         {std::string(31, 'x'), std::string(40, 'y')},
         Save::AsRead},
        {std::string(15, 'x') + "\r\n" + std::string(15, 'y') + "\r\nz\r\n",
         {std::string(15, 'x'), std::string(15, 'y'), "z"},
         Save::AsRead},
        {std::string(70, 'x') + "\r\n" + std::string(70, 'y') + "\n\r" + std::string(70, 'z') +
             "\r\n",
         {std::string(70, 'x'), std::string(70, 'y'), "", std::string(70, 'z')},
         Save::Changed},
        {std::string(63, 'x') + "\r" + std::string(64, 'y') + "\r\n",
         {std::string(63, 'x'), std::string(64, 'y')},
         Save::Changed},
        {std::string(100, 'x') + "\r\n" + std::string(30, 'y') + "\0"s + std::string(30, 'z'),
         {std::string(100, 'x'), std::string(30, 'y')},
         Save::Changed},
        {std::string(100, 'x') + "\r\n\r\n" + std::string(100, 'y'),
         {std::string(100, 'x'), "", std::string(100, 'y')},
         Save::Changed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        // The list starts with a line in it, so the check after rawBuffer proves that asking for a
        // buffer drops the old content.
        Lines lines = {"old content"};
        char* buffer = lines.rawBuffer(c.text.size());
        EXPECT_TRUE(lines.empty());
        std::memcpy(buffer, c.text.data(), c.text.size());
        // The bytes must be in the buffer before this call, which is told how many of them to
        // split.
        lines.splitInPlace(c.text.size());
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(lines.savedSize(), Joined(c.lines).size());
        // The line ends were taken out by the split, so no line holds one, and the answer for
        // "none" is the number of lines.
        EXPECT_EQ(lines.firstLineWithBreak(), lines.size());

        const Saved saved = SavedText(lines);
        EXPECT_EQ(saved.text, Joined(c.lines));
        if (c.save == Save::AsRead) {
            EXPECT_EQ(saved.text, c.text);
            // An empty text has nothing to save and gives no span. Two or more spans would mean
            // the loaded bytes were cut up without need.
            ASSERT_EQ(saved.spans.size(), c.text.empty() ? 0u : 1u);
            if (!c.text.empty()) {
                EXPECT_EQ(static_cast<const void*>(saved.spans[0].data()),
                          static_cast<const void*>(buffer));
            }
        } else {
            EXPECT_NE(saved.text, c.text);
        }
    }
}

// The line end rules applied one byte at a time, as the oracle for long texts.
Strings SimpleSplit(std::string_view text) {
    // With no NUL, find gives npos, and the minimum turns that into the full length.
    text = text.substr(0, std::min(text.find('\0'), text.size()));
    Strings lines;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') {
            line += text[i];
            continue;
        }
        // The LF is skipped so that CR LF ends one line and not two. The bounds test comes first,
        // as a CR may be the last byte.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        // The exchange hands over the finished line and leaves an empty one to collect the next.
        lines.push_back(std::exchange(line, std::string()));
    }
    // Bytes after the last line end form a line of their own, but a text that stops at a line end
    // gets no extra empty line: CR LF alone gives one empty line, not two.
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

TEST(Lines, LongTextsSplitAsTheSimpleRulesSayInAnyOrderOfReading) {
    // Many lines, so that line starts fall on every place in the groups the
    // index keeps and in the vectorised blocks; odd line ends and a NUL come
    // now and then, and some texts are indexed ahead while they "arrive".
    const struct {
        std::size_t lines;
        std::size_t longest;
        int oddInThousand; // lines that end other than with CR LF
        bool nul;
        std::size_t aheadStep; // 0: no indexing ahead
        // The default lets rows that need no extra empty lines leave this out.
        int emptyInTen = 0;    // lines left empty, so that blocks hold many line ends
    } cases[] = {
        {15, 8, 0, false, 0},       {16, 8, 0, false, 0},          {17, 8, 0, false, 0},
        {33, 0, 0, false, 0},       {500, 12, 0, false, 0},        {500, 12, 0, false, 100},
        {500, 200, 0, false, 7},    {700, 12, 50, false, 0},       {700, 12, 50, false, 64},
        {700, 3, 300, false, 0},    {900, 20, 10, true, 0},        {900, 20, 10, true, 333},
        {2000, 90, 2, false, 4096}, {300, 1, 0, false, 0},         {300, 2, 0, false, 128},
        {3000, 60, 0, false, 0, 8}, {3000, 60, 3, false, 1000, 7},
    };
    std::mt19937 random(15);
    for (const auto& c : cases) {
        std::string text;
        for (std::size_t i = 0; i < c.lines; ++i) {
            const bool empty = c.emptyInTen > 0 && static_cast<int>(random() % 10) < c.emptyInTen;
            const std::size_t length = c.longest && !empty ? random() % (c.longest + 1) : 0;
            for (std::size_t k = 0; k < length; ++k)
                text += static_cast<char>('a' + random() % 26);
            // With 0 odd lines in a thousand the test holds for any draw, so the text is fully
            // regular. With 50, about one line in twenty ends in another way.
            if (static_cast<int>(random() % 1000) >= c.oddInThousand)
                text += "\r\n";
            else
                text += std::array<const char*, 3>{"\r", "\n", "\n\r"}[random() % 3];
        }
        if (c.nul)
            text[text.size() * 3 / 4] = '\0';
        if (random() % 2)
            text += "tail";
        SCOPED_TRACE(testing::Message() << c.lines << " lines, longest " << c.longest << ", "
                                        << c.oddInThousand << " odd, ahead " << c.aheadStep);
        // The expected lines come from the simple split and not from the row's line count. LF CR
        // adds an empty line, a CR can join the LF of an empty line after it, and the NUL cuts off
        // the last quarter of the text.
        const Strings expected = SimpleSplit(text);

        Lines lines;
        char* buffer = lines.rawBuffer(text.size());
        for (std::size_t done = 0; done < text.size();) {
            // Without indexing ahead the whole text is copied in one round. Otherwise it comes in
            // pieces, the last one possibly shorter, and a piece may end between a CR and its LF.
            const std::size_t step =
                c.aheadStep ? std::min(c.aheadStep, text.size() - done) : text.size() - done;
            std::memcpy(buffer + done, text.data() + done, step);
            done += step;
            // indexAhead gets the total number of bytes present so far, not the size of the last
            // piece, so the copy above has to come first.
            if (c.aheadStep)
                lines.indexAhead(done);
        }
        lines.splitInPlace(text.size());
        // The reading loops below index both lists by the same numbers, so the test must stop here
        // if the sizes differ.
        ASSERT_EQ(lines.size(), expected.size());
        EXPECT_EQ(lines, expected);
        // Backwards, and jumping about between two lists of the same text.
        for (std::size_t i = lines.size(); i-- > 0;)
            ASSERT_EQ(lines[i], expected[i]) << i;
        const Lines copy = lines;
        for (std::size_t n = 0; n < 2000 && !expected.empty(); ++n) {
            const std::size_t i = random() % expected.size();
            ASSERT_EQ(lines[i], expected[i]) << i;
            // The copy is read from the mirrored place, so the two lists are asked for lines far
            // apart in turn. A position remembered for one of them must not leak into the other.
            ASSERT_EQ(copy[expected.size() - 1 - i], expected[expected.size() - 1 - i]);
        }
        // Only the content is counted, so the odd line ends of the loaded text make no difference
        // to the sum.
        EXPECT_EQ(lines.byteCount(), Lines(expected).byteCount());
        EXPECT_EQ(SavedText(lines).text, Joined(expected));
    }
}

TEST(Lines, ANulOrALoneLineEndAtAnyPlaceOfALongRegularTextIsSeen) {
    // Past the first batches of blocks, at every place of two blocks: a NUL
    // in a line or in place of its CR or LF, or a lone CR or LF.
    std::string regular;
    // Line lengths cycle from 0 to 12, so 13 lines take 78 bytes and 26 more for their line ends.
    // The CR LF pairs therefore fall on varying places within the blocks.
    for (std::size_t i = 0; regular.size() < 40000; ++i)
        regular += std::string(i % 13, static_cast<char>('a' + i % 26)) + "\r\n";
    for (std::size_t at = 33000; at < 33000 + 128; ++at)
        for (const char put : {'\0', 'x', '\r', '\n'}) {
            std::string text = regular;
            // Writing the same byte changes nothing, and an 'x' over another letter leaves the
            // line ends alone. An 'x' over a CR or LF is kept, because it leaves the other half of
            // the pair alone.
            if (text[at] == put || (put == 'x' && text[at] != '\r' && text[at] != '\n'))
                continue;
            text[at] = put;
            // The byte is shown as a number because a NUL, CR or LF would be unreadable in the
            // message.
            SCOPED_TRACE(testing::Message() << "byte " << at << " made " << int{put});
            Lines lines;
            std::memcpy(lines.rawBuffer(text.size()), text.data(), text.size());
            lines.splitInPlace(text.size());
            const Strings expected = SimpleSplit(text);
            ASSERT_EQ(lines, expected);
            ASSERT_EQ(lines.byteCount(), Lines(expected).byteCount());
        }
}

TEST(Lines, CopiesShareTheLoadedBytesUntilOneChanges) {
    const std::string text = "Orc\r\n\r\n3+1\r\nTroll\r\n";
    Lines loaded;
    std::memcpy(loaded.rawBuffer(text.size()), text.data(), text.size());
    loaded.splitInPlace(text.size());

    Lines copy = loaded;
    for (std::size_t i = 0; i < loaded.size(); ++i)
        EXPECT_TRUE(copy.sharesLine(loaded, i)) << i;

    // Setting one line may give only that line new storage. The lines before and after it must
    // still be shared with the loaded list, which itself stays as it was.
    copy.set(2, "4+1");
    EXPECT_EQ(loaded, (Strings{"Orc", "", "3+1", "Troll"}));
    EXPECT_EQ(copy, (Strings{"Orc", "", "4+1", "Troll"}));
    EXPECT_TRUE(copy.sharesLine(loaded, 0));
    EXPECT_FALSE(copy.sharesLine(loaded, 2));
    EXPECT_TRUE(copy.sharesLine(loaded, 3));

    // The unchanged regions still go out straight from the loaded bytes.
    const Saved saved = SavedText(copy);
    EXPECT_EQ(saved.text, "Orc\r\n\r\n4+1\r\nTroll\r\n");
    // The list that was not edited still saves exactly what was loaded.
    EXPECT_EQ(SavedText(loaded).text, text);
}

TEST(Lines, LinesWithBreaksAreKnownFromWhenTheyAreSet) {
    const struct {
        std::function<void(Lines&)> edit;
        std::size_t first; // 4: none
    } cases[] = {
        {[](Lines&) {}, 4},
        {[](Lines& l) { l.set(2, "a\rb"); }, 2},
        {[](Lines& l) { l.set(0, "\n"); }, 0},
        {[](Lines& l) { l.set(3, "x\0y"s); }, 3},
        {[](Lines& l) {
             // Two lines go in at position 1, so the one with the LF ends up at index 2.
             l.insert(1, {"ok", "bad\n"});
         },
         2},
        {[](Lines& l) {
             // The second set overwrites the line with the break, so the list must no longer
             // report one.
             l.set(1, "bad\r");
             l.set(1, "good again");
         },
         4},
        {[](Lines& l) {
             // The new line is at index 4 until the first line is erased, which moves it to 3.
             l.push_back("tail\r\n");
             l.erase(0, 1);
         },
         3},
        {[](Lines& l) {
             // Erasing the one line with a break leaves three lines, so the expected 3 is the size
             // of the list and means "none".
             l.set(1, "a\nb");
             l.erase(1, 1);
         },
         3},
    };
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        Lines lines = {"a", "b", "c", "d"};
        cases[k].edit(lines);
        // The 4 in the table stands for "none" and becomes the current size here, since an edit
        // may have changed the number of lines.
        const std::size_t expected = cases[k].first == 4 ? lines.size() : cases[k].first;
        EXPECT_EQ(lines.firstLineWithBreak(), expected) << "case " << k;
    }
}

TEST(Lines, SizesBeyondThirtyTwoBitOffsetsAreRefused) {
    // 2147483648 lines of 2 bytes make 4294967296 bytes, one more than the largest 32-bit number.
    // The refusal must be a length_error, not a failed allocation.
    EXPECT_THROW(Lines(std::size_t{1} << 31, "ab"), std::length_error);
}

TEST(Lines, PrintingShowsEveryLineQuoted) {
    const struct {
        Lines lines;
        std::string printed;
    } cases[] = {
        {{}, "0 lines {}"},
        {{"Orc"}, "1 line { \"Orc\" }"},
        {{"a\r\nb", "", "\xE8\"\\"}, "3 lines { \"a\\x0D\\x0Ab\", \"\", \"\\xE8\\\"\\\\\" }"},
    };
    // The printed form uses "line" for a count of one and "lines" otherwise. CR, LF and the byte
    // E8 appear as hex escapes, while a quote or backslash gets a backslash before it, so the
    // edges of each line stay visible.
    for (const auto& c : cases)
        EXPECT_EQ(testing::PrintToString(c.lines), c.printed);
}

} // namespace
} // namespace velmar
