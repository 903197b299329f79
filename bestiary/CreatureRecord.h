// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// One creature of a bestiary file: 16 consecutive lines, named here by what
// they hold, and the conversion between those lines and the editor's fields.
//
// Record k of a file starts at line RecordStart(k) == 16 * k; a line of it is
// found with RecordLineIndex(first, line). Lines Unused1 and Unused14 are
// written empty and never read. The combat tracker reads Vitality and
// Resilience from the card, whose line k is record line k:
//   RecordLineIndex(RecordStart(2), CreatureLine::Resilience) == 37
//   RecordLineAt(lines, 0, CreatureLine::Name) == lines[0], or
//   ListIndexError(index) when the list ends before that line
//
// The editor's fields (a name, the vitality as dice and bonus, the resilience
// as a number and eleven free texts) become a record with RecordFromFields:
//   {"Orc", dice 3, bonus -2, resilience 5, attack "4"...} ->
//   {"Orc", "", "3-2", "4", ..., "5", ..., "", special}
// ReadCreatureFields hands the lines of a record to the editor's fields one
// by one in line order: the vitality scanned through the editor's clamped
// dice and bonus ranges (see ScanVitalityInto), the resilience converted
// with StrToInt. A failure throws after the sink received every field before
// it, and the vitality as far as its scan got, so the editor shows exactly
// what was read.

#include "core/Bytes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace velmar {

inline constexpr std::size_t CreatureRecordLines = 16;

enum class CreatureLine : std::size_t {
    Name = 0,
    Unused1 = 1,
    Vitality = 2,
    Attack = 3,
    Defence = 4,
    Resilience = 5,
    Size = 6,
    Vulnerability = 7,
    Mobility = 8,
    Intelligence = 9,
    StrengthOfMind = 10,
    Conviction = 11,
    Treasures = 12,
    Experience = 13,
    Unused14 = 14,
    Special = 15,
};

constexpr std::size_t Index(CreatureLine line) {
    return static_cast<std::size_t>(line);
}

// The first line of record k (counted from 0).
constexpr std::size_t RecordStart(std::size_t record) {
    return record * CreatureRecordLines;
}

constexpr std::size_t RecordLineIndex(std::size_t first, CreatureLine line) {
    return first + Index(line);
}

// Throws ListIndexError(index) when the list has no such line.
std::string_view RecordLineAt(const Lines& lines, std::size_t first, CreatureLine line);

// The editor's ranges of its three number fields.
struct FieldRange {
    std::int32_t min;
    std::int32_t max;
};
inline constexpr FieldRange DiceRange{1, 10000};
inline constexpr FieldRange BonusRange{-7, 7};
inline constexpr FieldRange ResilienceRange{0, 36};

// The lines the editor fills from single-line text fields, in line order.
inline constexpr std::array<CreatureLine, 11> FreeTextLines = {
    CreatureLine::Attack,         CreatureLine::Defence,    CreatureLine::Size,
    CreatureLine::Vulnerability,  CreatureLine::Mobility,   CreatureLine::Intelligence,
    CreatureLine::StrengthOfMind, CreatureLine::Conviction, CreatureLine::Treasures,
    CreatureLine::Experience,     CreatureLine::Special,
};

struct CreatureFields {
    Bytes name;
    std::int32_t dice = 1;
    std::int32_t bonus = 0;
    std::int32_t resilience = 1;
    // In the order of FreeTextLines.
    std::array<Bytes, FreeTextLines.size()> texts;

    Bytes& text(CreatureLine line);
    const Bytes& text(CreatureLine line) const;
};

Lines RecordFromFields(const CreatureFields& fields);

// Receives a record's fields in line order.
class CreatureFieldSink {
public:
    virtual ~CreatureFieldSink() = default;
    virtual void name(std::string_view text) = 0;
    virtual void vitality(std::int32_t dice, std::int32_t bonus) = 0;
    virtual void resilience(std::int32_t value) = 0;
    virtual void text(CreatureLine line, std::string_view text) = 0;
};

void ReadCreatureFields(const Lines& lines, std::size_t first, CreatureFieldSink& sink);

} // namespace velmar
