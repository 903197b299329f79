// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bestiary/Editing.h"

#include "bestiary/BestiaryFile.h"
#include "bestiary/VitalityScan.h"

#include <algorithm>

namespace velmar {

namespace {

// Edits a list of 16-line records in place: inserts or overwrites one by name, removes one by
// name, and scans vitality text into clamped values. Both list edits run their checks before the
// first change, so a throw leaves the list as it was. Insertion relies on the names already being
// in CompareCreatureNames order, whereas removal looks at every record from the end and needs no
// order.
void RefuseDamaged(const Lines& lines, const std::string& fileName) {
    if (IsDamagedContent(lines))
        throw DamagedFileError(fileName, lines.size());
}

void CheckRecord(const Lines& record) {
    if (record.size() != CreatureRecordLines)
        throw Error("A creature record must have 16 lines, not " + std::to_string(record.size()));
    CheckLinesSavable(record);
}

} // namespace

DamagedFileError::DamagedFileError(const std::string& fileName, std::size_t lineCount)
    : Error("damaged bestiary file " + fileName + ": " + std::to_string(lineCount) + " lines"),
      m_fileName(fileName), m_lineCount(lineCount) {}

bool IsFreshContent(const Lines& lines) {
    return lines.size() == 1 && lines[0] == " ";
}

bool IsDamagedContent(const Lines& lines) {
    // An empty list is not damaged, as 0 is a multiple of 16, so callers that cannot use one must
    // test for it themselves.
    return lines.size() % CreatureRecordLines != 0 && !IsFreshContent(lines);
}

int CompareCreatureNames(std::string_view name, std::string_view other) {
    // Byte by byte as unsigned values, which is the order of the code page's
    // byte values; names are short, so a loop beats a call to memcmp.
    const std::size_t common = name.size() < other.size() ? name.size() : other.size();
    for (std::size_t i = 0; i < common; ++i) {
        const auto a = static_cast<unsigned char>(name[i]);
        const auto b = static_cast<unsigned char>(other[i]);
        if (a != b)
            return a < b ? -1 : 1;
    }
    // Reached only when the shorter name is a prefix of the other, so the shorter sorts first:
    // "Orc" against "Orca" gives 0 - 1 = -1.
    return (name.size() > other.size()) - (name.size() < other.size());
}

void PlaceRecord(Lines& lines, const Lines& record, const std::string& fileName) {
    CheckRecord(record);
    // Must come before the damage check and replaces the list whole, so the single placeholder
    // line does not survive in front of the record.
    if (IsFreshContent(lines)) {
        lines = record;
        return;
    }
    if (lines.empty())
        throw ListIndexError(0);
    RefuseDamaged(lines, fileName);

    const std::string_view name = record[0];
    std::size_t i = 0;
    // Stops at the first name not less than the new one. With Orc and Troll listed, Goblin stops
    // at 0, Troll at 16, and Zombie runs to 32, the end, where insert appends.
    while (i < lines.size() && CompareCreatureNames(name, lines[i]) > 0)
        i += CreatureRecordLines;

    if (i < lines.size() && lines[i] == name)
        lines.replace(i, record);
    else
        lines.insert(i, record);
}

void RemoveRecord(Lines& lines, const Bytes& name, const std::string& fileName) {
    RefuseDamaged(lines, fileName);
    // The test reads k before the decrement, so three records give 2, 1, 0 and an empty list skips
    // the loop without the unsigned k wrapping.
    for (std::size_t k = lines.size() / CreatureRecordLines; k-- > 0;) {
        if (lines[k * CreatureRecordLines] == name) {
            lines.erase(k * CreatureRecordLines, CreatureRecordLines);
            return;
        }
    }
    throw ListIndexError(-1);
}

namespace {

struct SpinVitality {
    SpinValue& dice;
    SpinValue& bonus;

    void diceDigit(int digit, bool isFirst) {
        // Each step is clamped, so "20000" goes 2, 20, 200, 2000, 10000, and further digits keep
        // it at the maximum.
        dice.setValue(isFirst ? digit : std::int64_t{10} * dice.value() + digit);
    }
    void negative() { bonus.setValue(-1); }
    // Multiplying keeps the sign that negative() stored: "-3" gives 3 * -1 = -3, and "+9" gives 9,
    // clamped to 7.
    void bonusDigit(int digit) { bonus.setValue(std::int64_t{digit} * bonus.value()); }
};

} // namespace

void ScanVitalityInto(std::string_view text, SpinValue& dice, SpinValue& bonus) {
    dice.setValue(1);
    // The bonus must start at 1 because its digit is multiplied in; a leftover 0 would turn every
    // unsigned bonus into 0.
    bonus.setValue(1);
    SpinVitality sink{dice, bonus};
    detail::ScanVitality(text, sink);
}

} // namespace velmar
