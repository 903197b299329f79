// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bestiar/Json.h"
#include "BestiaryTestSupport.h"
#include "bestiary/BestiaryFile.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace velmar::bestiar {
namespace {

// Random records of every byte but CR, LF and NUL, the five undefined ones
// among them, through JSON and back.
TEST(Json, RandomRecordsRoundTrip) {
    // The seed is fixed, so a failing round comes up again in the next run.
    std::mt19937 random(16);
    for (int round = 0; round < 300; ++round) {
        Lines lines;
        // Zero to three records, so the empty list also goes through JSON.
        const int records = static_cast<int>(random() % 4);
        for (int r = 0; r < records; ++r) {
            for (int k = 0; k < 16; ++k) {
                // Lengths run from 0 to 11. The NULs are placeholders that the loop below
                // overwrites.
                Bytes line(random() % 12, '\0');
                for (char& c : line) {
                    // Draws again on CR, LF and NUL, because import refuses a line that holds one
                    // of them.
                    do
                        c = static_cast<char>(random() % 256);
                    while (c == '\r' || c == '\n' || c == '\0');
                }
                lines.push_back(line);
            }
        }
        const std::string json = ExportJson(lines);
        const ImportedLines back = ImportJson(json);
        ASSERT_TRUE(back.problems.empty()) << back.problems.front().text;
        ASSERT_EQ(JoinLines(back.lines), JoinLines(lines)) << json;
    }
}

TEST(Json, MissingKeysAreEmptyLines) {
    const ImportedLines back = ImportJson("[{\"nazev\": \"Orc\", \"odolnost\": \"5\"}]");
    ASSERT_TRUE(back.problems.empty());
    // Starts as sixteen empty lines; the two keys given fill indexes 0 and 5, and the rest must
    // stay empty.
    Lines expected(16);
    expected.set(0, "Orc");
    expected.set(5, "5");
    EXPECT_EQ(back.lines, expected);
}

TEST(Json, Refusals) {
    // Problems with an element or its value have place 0, 0 and name the element, counted from 1,
    // in their text. Characters that cannot be encoded have a real place: in [{"nazev": " the
    // opening quote is column 12, so the value starts at 13. The surrogate pair is joined and
    // reported as one character, at its first escape.
    const struct {
        const char* json;
        SourceProblem problem;
    } cases[] = {
        {"{}", {1, 1, "JSON má být pole bytostí [{...}, ...]"}},
        {"[3]", {0, 0, "prvek 1 není objekt bytosti"}},
        {"[{\"nazev\": \"a\\nb\"}]",
         {0, 0, "prvek 1, klíč nazev: hodnota obsahuje konec řádku, řádek bytosti ho mít nesmí"}},
        {"[{\"nazev\": \"\\u0000\"}]", {1, 13, "bajt NUL nemůže být v bestiáři"}},
        {"[{\"nazev\": \"\\ud83d\\ude00\"}]",
         {1, 13, "znak „😀“ (U+1F600) nelze zapsat v kódové stránce 1250"}},
        {"[\n{\"nazev\": \"✓\"}]", {2, 12, "znak „✓“ (U+2713) nelze zapsat v kódové stránce 1250"}},
    };
    for (const auto& c : cases) {
        const ImportedLines back = ImportJson(c.json);
        // One bad element refuses the whole input, so no lines may come back.
        EXPECT_TRUE(back.lines.empty()) << c.json;
        ASSERT_EQ(back.problems.size(), 1u) << c.json;
        EXPECT_EQ(back.problems.front(), c.problem) << c.json;
    }
}

} // namespace
} // namespace velmar::bestiar
