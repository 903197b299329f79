// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Splitting a bestiary text into lines and joining the lines again.
//
// The input is the raw content of a file. SplitLines must agree with a
// reference splitter written here from the file format, give no line that
// holds CR, LF or NUL, and JoinLines must put exactly CR LF after every line,
// so that saved lines load again as the same lines. ListCreatureNames must
// give the name line of every whole 16-line record.

#include "FuzzSupport.h"

#include "bestiary/BestiaryFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using namespace velmar;
using namespace velmar::fuzz;

namespace {

// The text ends at its first NUL. A line runs to the next CR, LF or the end;
// after it one CR and then one LF are skipped if present.
Lines ReferenceSplit(std::string_view text) {
    const std::size_t nul = text.find('\0');
    if (nul != std::string_view::npos)
        text = text.substr(0, nul);
    Lines lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = pos;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        lines.emplace_back(text.substr(pos, end - pos));
        pos = end;
        if (pos < text.size() && text[pos] == '\r')
            ++pos;
        if (pos < text.size() && text[pos] == '\n')
            ++pos;
    }
    return lines;
}

std::string Describe(const Lines& lines) {
    std::string out = "{";
    for (std::size_t i = 0; i < lines.size() && i < 20; ++i)
        out += (i ? ", " : "") + Escaped(lines[i]);
    if (lines.size() > 20)
        out += ", ...";
    return out + "} (" + std::to_string(lines.size()) + " lines)";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const Lines lines = SplitLines(text);
    const Lines expected = ReferenceSplit(text);
    FuzzCheck(lines == expected, "SplitLines differs from the reference splitter",
              [&] { return "got " + Describe(lines) + ", expected " + Describe(expected); });

    for (const std::string_view line : lines)
        FuzzCheck(line.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos,
                  "a split line holds CR, LF or NUL", [&] { return Escaped(Bytes(line)); });

    std::string joined;
    for (const std::string_view line : lines) {
        joined += line;
        joined += "\r\n";
    }
    FuzzCheck(JoinLines(lines) == joined, "JoinLines does not end every line with CR LF",
              [&] { return Escaped(JoinLines(lines)); });
    FuzzCheck(SplitLines(joined) == lines, "joined lines do not split into the same lines",
              [&] { return Describe(SplitLines(joined)); });

    // Lines that came from a split can always be saved.
    try {
        CheckLinesSavable(lines);
    } catch (const Error& e) {
        FuzzFail("split lines are refused for saving", e.what());
    }

    const std::vector<Bytes> names = ListCreatureNames(lines);
    FuzzCheck(names.size() == lines.size() / CreatureRecordLines,
              "ListCreatureNames does not count the whole records", [&] {
                  return std::to_string(names.size()) + " names for " +
                         std::to_string(lines.size()) + " lines";
              });
    for (std::size_t k = 0; k < names.size(); ++k)
        FuzzCheck(names[k] == lines[k * CreatureRecordLines], "a listed name is not a name line",
                  [&] { return "record " + std::to_string(k); });
    return 0;
}
