// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bestiary/CreatureRecord.h"

#include "bestiary/Editing.h"
#include "bestiary/Vitality.h"
#include "core/Errors.h"
#include "core/IntText.h"
#include "core/SpinValue.h"

#include <algorithm>
#include <iterator>

namespace velmar {

namespace {

// Converts between a 16-line record and the editor's fields in both directions. Free texts sit in
// a compact array whose slots follow FreeTextLines, so writing and lookup by line share one order.
// Reading goes through RecordLineAt line by line, so a list that ends early fails only at the
// first line needed and missing, after the sink has received the fields before it.
std::size_t TextSlot(CreatureLine line) {
    const auto* found = std::find(FreeTextLines.begin(), FreeTextLines.end(), line);
    if (found == FreeTextLines.end())
        throw Error("Line " + std::to_string(Index(line)) + " of a record is not a free text");
    return static_cast<std::size_t>(std::distance(FreeTextLines.begin(), found));
}

} // namespace

std::string_view RecordLineAt(const Lines& lines, std::size_t first, CreatureLine line) {
    const std::size_t index = RecordLineIndex(first, line);
    if (index >= lines.size())
        throw ListIndexError(static_cast<std::int64_t>(index));
    return lines[index];
}

Bytes& CreatureFields::text(CreatureLine line) {
    return texts[TextSlot(line)];
}

const Bytes& CreatureFields::text(CreatureLine line) const {
    return texts[TextSlot(line)];
}

Lines RecordFromFields(const CreatureFields& fields) {
    // The strings start empty, which is what leaves Unused1 and Unused14 blank, as nothing below
    // assigns them.
    std::array<Bytes, CreatureRecordLines> lines;
    lines[Index(CreatureLine::Name)] = fields.name;
    lines[Index(CreatureLine::Vitality)] = FormatVitality(fields.dice, fields.bonus);
    lines[Index(CreatureLine::Resilience)] = IntToStr(fields.resilience);
    for (std::size_t i = 0; i < FreeTextLines.size(); ++i)
        lines[Index(FreeTextLines[i])] = fields.texts[i];
    Lines record;
    for (const Bytes& line : lines)
        record.push_back(line);
    return record;
}

void ReadCreatureFields(const Lines& lines, std::size_t first, CreatureFieldSink& sink) {
    sink.name(RecordLineAt(lines, first, CreatureLine::Name));

    SpinValue dice(DiceRange.min, DiceRange.max, 1);
    SpinValue bonus(BonusRange.min, BonusRange.max, 1);
    try {
        ScanVitalityInto(RecordLineAt(lines, first, CreatureLine::Vitality), dice, bonus);
    } catch (...) {
        // The sink gets the partial result before the error travels on: "3-x" delivers 3 and -1.
        // When the vitality line itself is missing, the scan never starts and the sink gets the
        // values both were constructed with.
        sink.vitality(dice.value(), bonus.value());
        throw;
    }
    sink.vitality(dice.value(), bonus.value());

    for (std::size_t k = Index(CreatureLine::Vitality) + 1; k < CreatureRecordLines; ++k) {
        const auto line = static_cast<CreatureLine>(k);
        if (line == CreatureLine::Unused14)
            continue;
        const std::string_view text = RecordLineAt(lines, first, line);
        // StrToInt runs before the sink is called, so a bad number ends the reading with Defence
        // as the last field delivered.
        if (line == CreatureLine::Resilience)
            sink.resilience(StrToInt(Bytes(text)));
        else
            sink.text(line, text);
    }
}

} // namespace velmar
