// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The sample bestiaries that ship with the program keep the file format to
// the byte: code page 1250, CR LF after every line, 16 lines a creature,
// records in ascending byte order of their names, and values the editor and
// the combat tracker can read.

#include "core/IntText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Sample {
    std::string name;
    std::string bytes;
};

std::vector<Sample> LoadSamples() {
    std::vector<Sample> samples;
    for (const auto& entry : fs::directory_iterator(VELMAR_SAMPLES_DIR)) {
        if (entry.path().extension() != ".bst")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        samples.push_back({entry.path().filename().string(),
                           std::string(std::istreambuf_iterator<char>(in), {})});
    }
    std::sort(samples.begin(), samples.end(),
              [](const Sample& a, const Sample& b) { return a.name < b.name; });
    return samples;
}

// Splits at CR LF only; a lone CR or LF stays inside its line for the
// checks to find.
std::vector<std::string> SplitCrLf(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(bytes.substr(start, end - start));
    if (start != bytes.size())
        lines.push_back(bytes.substr(start));
    return lines;
}

bool ByteLess(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

// The dice count of a vitality line in the samples' range: "D+B" or "D-B"
// with D in 1..30 without a leading zero and one bonus digit 0..7; 0 for
// anything else.
int SampleDiceCount(const std::string& line) {
    const std::size_t sign = line.find_first_of("+-");
    if (sign == 0 || sign > 2 || sign + 2 != line.size() || line[0] == '0')
        return 0;
    int dice = 0;
    for (std::size_t i = 0; i < sign; ++i) {
        if (line[i] < '0' || line[i] > '9')
            return 0;
        dice = dice * 10 + (line[i] - '0');
    }
    const char bonus = line[sign + 1];
    return bonus >= '0' && bonus <= '7' && dice <= 30 ? dice : 0;
}

std::vector<std::string> Names(const std::vector<std::string>& lines) {
    std::vector<std::string> names;
    for (std::size_t k = 0; k + 16 <= lines.size(); k += 16)
        names.push_back(lines[k]);
    return names;
}

TEST(Samples, SeveralFilesAndOneLongEnoughToScroll) {
    const auto samples = LoadSamples();
    ASSERT_GE(samples.size(), 2u);
    std::size_t longest = 0;
    for (const auto& s : samples)
        longest = std::max(longest, Names(SplitCrLf(s.bytes)).size());
    EXPECT_GE(longest, 40u);
}

TEST(Samples, BytesAreCodePage1250LinesEndingInCrLf) {
    for (const auto& s : LoadSamples()) {
        SCOPED_TRACE(s.name);
        ASSERT_GE(s.bytes.size(), 2u);
        EXPECT_EQ(s.bytes.substr(s.bytes.size() - 2), "\r\n");
        bool diacritics = false;
        for (const std::string& line : SplitCrLf(s.bytes)) {
            for (std::size_t i = 0; i < line.size(); ++i) {
                const auto b = static_cast<unsigned char>(line[i]);
                // Control bytes, a lone CR or LF among them, and the five
                // bytes the code page leaves undefined.
                EXPECT_GE(b, 0x20) << "in line '" << line << "'";
                EXPECT_TRUE(b != 0x81 && b != 0x83 && b != 0x88 && b != 0x90 && b != 0x98);
                // A Czech letter in UTF-8 is a lead byte 0xC3..0xC5 and a
                // continuation byte; code page 1250 text has no such pairs.
                if (b >= 0xC3 && b <= 0xC5 && i + 1 < line.size()) {
                    const auto next = static_cast<unsigned char>(line[i + 1]);
                    EXPECT_FALSE(next >= 0x80 && next <= 0xBF) << "UTF-8 in '" << line << "'";
                }
                diacritics = diacritics || b >= 0x80;
            }
        }
        EXPECT_TRUE(diacritics) << "Czech names without a single diacritic";
    }
}

TEST(Samples, RecordsAreWholeAndReadable) {
    for (const auto& s : LoadSamples()) {
        SCOPED_TRACE(s.name);
        const auto lines = SplitCrLf(s.bytes);
        ASSERT_FALSE(lines.empty());
        ASSERT_EQ(lines.size() % 16, 0u);
        for (std::size_t k = 0; k < lines.size(); k += 16) {
            const std::string& name = lines[k];
            SCOPED_TRACE(name);
            EXPECT_FALSE(name.empty());
            EXPECT_TRUE(lines[k + 1].empty());
            EXPECT_TRUE(lines[k + 14].empty());
            EXPECT_GE(SampleDiceCount(lines[k + 2]), 1) << lines[k + 2];
            const auto resilience = velmar::TryStrToInt(lines[k + 5]);
            ASSERT_TRUE(resilience.has_value()) << lines[k + 5];
            EXPECT_GE(*resilience, 0);
            EXPECT_LE(*resilience, 36);
            EXPECT_TRUE(lines[k + 6].size() == 1 && lines[k + 6][0] >= 'A' &&
                        lines[k + 6][0] <= 'E')
                << lines[k + 6];
            for (const int numeric : {9, 10, 13})
                EXPECT_TRUE(velmar::TryStrToInt(lines[k + numeric]).has_value())
                    << "line " << numeric << ": " << lines[k + numeric];
            for (const int text : {3, 4, 7, 8, 11, 12, 15})
                EXPECT_FALSE(lines[k + text].empty()) << "line " << text;
        }
    }
}

// Ascending by unsigned bytes, so capitals come before small letters and
// letters with diacritics after both, and no name twice.
TEST(Samples, NamesAscendByBytes) {
    for (const auto& s : LoadSamples()) {
        SCOPED_TRACE(s.name);
        const auto names = Names(SplitCrLf(s.bytes));
        for (std::size_t i = 1; i < names.size(); ++i)
            EXPECT_TRUE(ByteLess(names[i - 1], names[i])) << names[i - 1] << " / " << names[i];
    }
}

} // namespace
