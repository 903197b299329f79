// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The creature editor's edits of its copy of a bestiary file.
//
// The input builds a starting list (empty, fresh, damaged, sorted records or
// records in any order) and then a sequence of saves (PlaceRecord, with good
// and broken records) and deletions (RemoveRecord). Each step must do what a
// reference model written here does: the same result, or a failure that is
// a velmar::Error of the expected kind and leaves the list as it was. Along
// the way the line count stays a multiple of 16 once records are in, names
// that started in strict order stay in strict order, and the list survives a
// join and a split.

#include "FuzzSupport.h"

#include "bestiary/BestiaryFile.h"
#include "bestiary/Editing.h"
#include "core/Errors.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

using namespace velmar;
using namespace velmar::fuzz;

namespace {

constexpr std::size_t N = 16;
const std::string EditedFileName = "fuzz.bst";

// Unsigned byte order; a name that begins another comes first.
int ReferenceCompare(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool IsFresh(const Lines& lines) {
    return lines.size() == 1 && lines[0] == " ";
}

bool IsDamaged(const Lines& lines) {
    return lines.size() % N != 0 && !IsFresh(lines);
}

bool HoldsLineBreakByte(char c) {
    return c == '\r' || c == '\n' || c == '\0';
}

bool HoldsLineBreak(std::string_view line) {
    return line.find_first_of(std::string_view("\r\n\0", 3)) != Bytes::npos;
}

enum class Failure { None, Any, ListIndex, Damaged, LineBreak, Record };

const char* FailureName(Failure f) {
    switch (f) {
    case Failure::None:
        return "success";
    case Failure::Any:
        return "some Error";
    case Failure::ListIndex:
        return "ListIndexError";
    case Failure::Damaged:
        return "DamagedFileError";
    case Failure::LineBreak:
        return "LineBreakError";
    case Failure::Record:
        return "an Error for the record's size";
    }
    return "?";
}

// What saving does to the list; returns the failure expected instead.
Failure ModelPlace(Lines& lines, const Lines& record) {
    Failure recordFault = Failure::None;
    if (record.size() != N)
        recordFault = Failure::Record;
    else if (std::any_of(record.begin(), record.end(), HoldsLineBreak))
        recordFault = Failure::LineBreak;

    Failure listFault = Failure::None;
    if (!IsFresh(lines)) {
        if (lines.empty())
            listFault = Failure::ListIndex;
        else if (IsDamaged(lines))
            listFault = Failure::Damaged;
    }
    if (recordFault != Failure::None && listFault != Failure::None)
        return Failure::Any; // which of the two is reported first is not fixed
    if (recordFault != Failure::None)
        return recordFault;
    if (listFault != Failure::None)
        return listFault;

    if (IsFresh(lines)) {
        lines = record;
        return Failure::None;
    }
    std::size_t at = 0;
    while (at < lines.size() && ReferenceCompare(lines[at], record[0]) < 0)
        at += N;
    if (at < lines.size() && lines[at] == record[0])
        lines.replace(at, record);
    else
        lines.insert(at, record);
    return Failure::None;
}

// What deleting does: the last record of that name goes.
Failure ModelRemove(Lines& lines, const Bytes& name) {
    if (IsDamaged(lines))
        return Failure::Damaged;
    for (std::size_t k = lines.size() / N; k-- > 0;) {
        if (lines[k * N] == name) {
            const auto first = lines.begin() + static_cast<std::ptrdiff_t>(k * N);
            lines.erase(first, first + static_cast<std::ptrdiff_t>(N));
            return Failure::None;
        }
    }
    return Failure::ListIndex;
}

bool Matches(Failure expected, const Error& e) {
    switch (expected) {
    case Failure::None:
        return false;
    case Failure::Any:
        return true;
    case Failure::ListIndex:
        return dynamic_cast<const ListIndexError*>(&e) != nullptr;
    case Failure::Damaged:
        return dynamic_cast<const DamagedFileError*>(&e) != nullptr;
    case Failure::LineBreak:
        return dynamic_cast<const LineBreakError*>(&e) != nullptr;
    case Failure::Record:
        return true;
    }
    return false;
}

std::string Describe(const Lines& lines) {
    std::string out = std::to_string(lines.size()) + " lines, names {";
    for (std::size_t k = 0; k * N < lines.size(); ++k)
        out += (k ? ", " : "") + Escaped(lines[k * N]);
    return out + "}";
}

bool StrictlySorted(const Lines& lines) {
    for (std::size_t k = 1; k * N < lines.size(); ++k)
        if (ReferenceCompare(lines[(k - 1) * N], lines[k * N]) >= 0)
            return false;
    return true;
}

// Names that sort in telling ways: capitals before small letters, bytes
// above 0x7F last, a prefix first, blanks and the empty name.
std::vector<Bytes> BasePool() {
    // \212akal, \301bel and \350erv are Šakal, Ábel and červ in code page 1250.
    return {"Orc", "orc", "Orca",   "Troll",  "Goblin",  "\212akal", "\301bel", "A",
            " ",   "",    "Zombie", "zombie", "\350erv", "Orc ",     "\177",    "\377"};
}

// A name from the pool, or (for high choice bytes) a new one from the input,
// which may hold any byte.
Bytes PickName(FuzzInput& in, std::vector<Bytes>& pool) {
    const std::uint8_t choice = in.byte();
    if (choice < 0xF0)
        return pool[choice % pool.size()];
    Bytes name = in.text(choice - 0xF0);
    pool.push_back(name);
    return name;
}

Lines MakeRecord(const Bytes& name, std::uint8_t tag) {
    Lines record(N);
    record.set(0, name);
    record.set(2, std::to_string(tag % 10 + 1) + "+" + std::to_string(tag % 8));
    record.set(5, std::to_string(tag % 37));
    for (std::size_t i = 3; i < N; ++i)
        if (i != 5 && i != 14)
            record.set(i, "t" + std::to_string(tag) + "." + std::to_string(i));
    return record;
}

// A record that cannot be saved: the wrong number of lines, or a line
// holding CR, LF or NUL.
Lines MakeBrokenRecord(FuzzInput& in, std::vector<Bytes>& pool) {
    const std::uint8_t how = in.byte();
    Lines record = MakeRecord(PickName(in, pool), how);
    if (how & 1) {
        const std::size_t count = in.byte() % 40;
        record.resize(count == N ? N + 1 : count);
    } else {
        static const char breaks[] = {'\r', '\n', '\0'};
        const std::size_t k = in.byte() % N;
        Bytes line(record[k]);
        line.insert(line.begin() +
                        static_cast<std::ptrdiff_t>(line.empty() ? 0 : how % line.size()),
                    breaks[(how >> 1) % 3]);
        record.set(k, line);
    }
    return record;
}

// A name line of a list that was loaded from a file, so without CR, LF or NUL.
Bytes LoadedName(FuzzInput& in, std::vector<Bytes>& pool) {
    Bytes name = PickName(in, pool);
    std::replace_if(name.begin(), name.end(), HoldsLineBreakByte, '?');
    return name;
}

Lines MakeStart(FuzzInput& in, std::vector<Bytes>& pool, bool& sorted) {
    const std::uint8_t kind = in.byte() % 8;
    sorted = false;
    Lines lines;
    switch (kind) {
    case 0:
        return lines; // empty file
    case 1:
        return {" "}; // fresh file
    case 2: {
        // Damaged: a line count that is neither 0 nor a multiple of 16,
        // possibly looking almost fresh.
        std::size_t count = in.byte() % 48;
        if (count % N == 0)
            ++count;
        for (std::size_t i = 0; i < count; ++i)
            lines.push_back(i % N == 0 ? LoadedName(in, pool) : "x");
        if (count == 1 && lines[0] == " ")
            lines.set(0, "  ");
        return lines;
    }
    default: {
        const std::size_t records = in.byte() % 7 + (kind >= 5 ? 1 : 0);
        std::vector<Bytes> names;
        for (std::size_t i = 0; i < records; ++i)
            names.push_back(LoadedName(in, pool));
        if (kind <= 4) {
            // The editor's own files: strictly ascending, no two equal names.
            std::sort(names.begin(), names.end(),
                      [](const Bytes& a, const Bytes& b) { return ReferenceCompare(a, b) < 0; });
            names.erase(std::unique(names.begin(), names.end()), names.end());
            sorted = true;
        }
        for (std::size_t i = 0; i < names.size(); ++i) {
            const Lines record = MakeRecord(names[i], static_cast<std::uint8_t>(i));
            lines.insert(lines.end(), record.begin(), record.end());
        }
        return lines;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    std::vector<Bytes> pool = BasePool();
    bool sorted = false;
    Lines lines = MakeStart(in, pool, sorted);
    Lines model = lines;

    for (int step = 0; step < 64 && !in.empty(); ++step) {
        const std::uint8_t op = in.byte();
        const Lines before = lines;
        Failure expected = Failure::None;
        std::string action;
        try {
            switch (op % 5) {
            case 0:
            case 1:
            case 2: {
                const Bytes name = PickName(in, pool);
                const Lines record = MakeRecord(name, in.byte());
                action = "PlaceRecord " + Escaped(name);
                expected = ModelPlace(model, record);
                PlaceRecord(lines, record, EditedFileName);
                break;
            }
            case 3: {
                const Lines record = MakeBrokenRecord(in, pool);
                action = "PlaceRecord of a broken record named " +
                         Escaped(record.empty() ? Bytes() : record[0]);
                expected = ModelPlace(model, record);
                PlaceRecord(lines, record, EditedFileName);
                break;
            }
            default: {
                const Bytes name = PickName(in, pool);
                action = "RemoveRecord " + Escaped(name);
                expected = ModelRemove(model, name);
                RemoveRecord(lines, name, EditedFileName);
                break;
            }
            }
            FuzzCheck(expected == Failure::None, "an edit succeeds where it must fail", [&] {
                return action + " on " + Describe(before) + ", expected " + FailureName(expected);
            });
        } catch (const Error& e) {
            FuzzCheck(expected != Failure::None, "an edit fails where it must succeed",
                      [&] { return action + " on " + Describe(before) + ": " + e.what(); });
            FuzzCheck(Matches(expected, e), "an edit fails with the wrong error", [&] {
                return action + " on " + Describe(before) + ": " + e.what() + ", expected " +
                       FailureName(expected);
            });
            FuzzCheck(lines == before, "a failed edit changed the list", [&] {
                return action + " on " + Describe(before) + " left " + Describe(lines);
            });
            if (expected == Failure::ListIndex && action.rfind("RemoveRecord", 0) == 0)
                FuzzCheck(std::string(e.what()) == ListIndexError(-1).what(),
                          "a missing name gives the wrong index", [&] { return e.what(); });
        } catch (const std::exception& e) {
            FuzzFail("an edit throws something other than velmar::Error",
                     action + " on " + Describe(before) + ": " + e.what());
        }

        FuzzCheck(lines == model, "an edit differs from the model", [&] {
            return action + " on " + Describe(before) + " gave " + Describe(lines) + ", expected " +
                   Describe(model);
        });
        if (expected == Failure::None)
            FuzzCheck(lines.size() % N == 0, "a successful edit leaves a partial record",
                      [&] { return action + " gave " + Describe(lines); });
        if (sorted)
            FuzzCheck(StrictlySorted(lines), "names kept in order fall out of order",
                      [&] { return action + " gave " + Describe(lines); });
        FuzzCheck(IsFreshContent(lines) == IsFresh(lines) &&
                      IsDamagedContent(lines) == IsDamaged(lines),
                  "IsFreshContent or IsDamagedContent misjudge the list",
                  [&] { return Describe(lines); });
    }

    // Whatever the edits did, the list is still one a file can hold.
    FuzzCheck(SplitLines(JoinLines(lines)) == lines, "the edited list does not survive a save",
              [&] { return Describe(lines); });
    for (std::size_t k = 1; k * N < lines.size(); ++k) {
        const std::string_view a = lines[(k - 1) * N];
        const std::string_view b = lines[k * N];
        FuzzCheck(CompareCreatureNames(a, b) == ReferenceCompare(a, b) &&
                      CompareCreatureNames(b, a) == ReferenceCompare(b, a),
                  "CompareCreatureNames is not the unsigned byte order",
                  [&] { return Escaped(a) + " and " + Escaped(b); });
    }
    return 0;
}
