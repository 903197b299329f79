// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Splitting a bestiary text into lines and joining the lines again.
//
// The input is the raw content of a file. SplitLines, and the split of a
// list's raw buffer, must agree with a reference splitter written here from
// the file format, give no line that holds CR, LF or NUL, and JoinLines must
// put exactly CR LF after every line, so that saved lines load again as the
// same lines. ListCreatureNames must
// give the name line of every whole 16-line record. A text whose every line
// ends in CR LF saves back byte for byte. Then a run of edits chosen from the
// text (copies, set, insert, replace, erase, push_back, with lines cut from
// the text, so with CR, LF and NUL in them) must keep the list in step with a
// vector of strings, leave the copies it was made from unchanged, save as the
// lines joined with CR LF and know its first line with a line break.

#include "FuzzSupport.h"

#include "bestiary/BestiaryFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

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

std::string JoinedText(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text.append(line).append("\r\n");
    return text;
}

std::size_t FirstLineWithBreak(const std::vector<std::string>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
            return i;
    return lines.size();
}

// A small deterministic choice of edits made from the text itself.
class Chooser {
public:
    explicit Chooser(std::string_view text) {
        for (const char c : text)
            m_state = (m_state ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    std::size_t below(std::size_t n) {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 7;
        m_state ^= m_state << 17;
        return n == 0 ? 0 : static_cast<std::size_t>(m_state % n);
    }

private:
    std::uint64_t m_state = 14695981039346656037ull;
};

void CheckEdits(std::string_view text, const Lines& loaded) {
    Chooser choose(text);
    const auto someLine = [&] {
        const std::size_t at = choose.below(text.size() + 1);
        return std::string(text.substr(at, choose.below(40)));
    };
    const std::vector<std::string> original = loaded.toVector();
    Lines lines = loaded;
    std::vector<std::string> model = original;
    for (int step = 0; step < 24; ++step) {
        const std::size_t at = choose.below(model.size() + 1);
        const std::size_t left = model.size() - at;
        switch (choose.below(6)) {
        case 0:
            if (at < model.size()) {
                const std::string line = someLine();
                lines.set(at, line);
                model[at] = line;
            }
            break;
        case 1: {
            std::vector<std::string> added;
            for (std::size_t n = choose.below(text.size() > 2000 ? 80 : 20); n > 0; --n)
                added.push_back(someLine());
            lines.insert(at, Lines(added));
            model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), added.begin(),
                         added.end());
            break;
        }
        case 2: {
            std::vector<std::string> by;
            for (std::size_t n = choose.below(left + 1); n > 0; --n)
                by.push_back(someLine());
            lines.replace(at, Lines(by));
            std::copy(by.begin(), by.end(), model.begin() + static_cast<std::ptrdiff_t>(at));
            break;
        }
        case 3: {
            const std::size_t count = choose.below(left + 1);
            lines.erase(at, count);
            const auto first = model.begin() + static_cast<std::ptrdiff_t>(at);
            model.erase(first, first + static_cast<std::ptrdiff_t>(count));
            break;
        }
        case 4: {
            // A range of the list itself, shared or copied.
            const std::size_t count = choose.below(left + 1);
            const Lines range(lines.begin() + static_cast<std::ptrdiff_t>(at),
                              lines.begin() + static_cast<std::ptrdiff_t>(at + count));
            const std::size_t to = choose.below(model.size() + 1);
            lines.insert(to, range);
            const std::vector<std::string> part(model.begin() + static_cast<std::ptrdiff_t>(at),
                                                model.begin() +
                                                    static_cast<std::ptrdiff_t>(at + count));
            model.insert(model.begin() + static_cast<std::ptrdiff_t>(to), part.begin(), part.end());
            break;
        }
        default: {
            const std::string line = someLine();
            lines.push_back(line);
            model.push_back(line);
        }
        }
        FuzzCheck(lines == model, "an edited list differs from the same edits on a vector",
                  [&] { return "step " + std::to_string(step) + ": " + Describe(lines); });
        FuzzCheck(lines.savedSize() == JoinedText(model).size(), "savedSize is wrong after edits");
        FuzzCheck(lines.firstLineWithBreak() == FirstLineWithBreak(model),
                  "the first line with a line break is not known after edits", [&] {
                      return std::to_string(lines.firstLineWithBreak()) + " instead of " +
                             std::to_string(FirstLineWithBreak(model));
                  });
    }
    FuzzCheck(JoinLines(lines) == JoinedText(model), "an edited list does not save as its lines",
              [&] { return Escaped(JoinLines(lines)); });
    FuzzCheck(loaded == original, "editing a copy changed the loaded list");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const Lines lines = SplitLines(text);
    const Lines expected = ReferenceSplit(text);
    FuzzCheck(lines == expected, "SplitLines differs from the reference splitter",
              [&] { return "got " + Describe(lines) + ", expected " + Describe(expected); });
    {
        // The list itself finds the NUL in the raw bytes of a file.
        Lines raw;
        if (size > 0)
            std::memcpy(raw.rawBuffer(size), data, size);
        raw.splitInPlace(size);
        FuzzCheck(raw == expected, "splitInPlace differs from the reference splitter",
                  [&] { return "got " + Describe(raw) + ", expected " + Describe(expected); });
    }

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
    if (joined == text)
        FuzzCheck(JoinLines(lines) == text, "a text of CR LF lines does not save byte for byte");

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

    CheckEdits(text, lines);
    return 0;
}
