// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The creature editor's rules for its in-memory copy of a bestiary file.
//
// PlaceRecord saves one 16-line record into the list the way the editor keeps
// files: a fresh list (exactly one line holding a single space) becomes the
// record; otherwise the name lines are searched in steps of 16 by unsigned
// byte order (capitals before small letters, letters with diacritics last:
// "Orc" < "Troll" < "orc" < "Šakal" (0x8A) < "Ábel" (0xC1), "Orc" < "Orca"), and
// the record overwrites the record of an equal name, goes in before the first
// greater one, or is appended at the end:
//   {"Orc".., "Troll"..} + Goblin -> Goblin, Orc, Troll;  + Zombie -> appended
// RemoveRecord deletes the 16 lines of the last record whose name line equals
// the name byte for byte, the one the creature combo box selects, and looks
// at no other line:
//   {Goblin, Orc, Troll} - "Orc" -> Goblin, Troll;  - "orc" -> ListIndexError(-1)
//
// Neither function changes the list when it throws:
//   - an empty list cannot take a record: ListIndexError(0);
//   - a record that is not 16 lines, or holds a CR, LF or NUL: Error /
//     LineBreakError;
//   - a damaged list, whose line count is neither 0 nor a multiple of 16 and
//     that is not fresh (only a file made elsewhere looks like that):
//     DamagedFileError, so a save never cuts across records or drops lines.
// fileName serves only the text of DamagedFileError.
//
// ScanVitalityInto fills the editor's two spin values from a vitality text:
// dice and bonus start at 1, each dice digit sets dice to 10 * dice + digit
// (the first digit to itself), a "-" at the stop position sets bonus to -1,
// and the bonus digit sets bonus to digit * bonus; every assignment goes
// through the clamped SpinValue::setValue. With dice 1..10000, bonus -7..7:
//   "10-3" -> 10, -3;  "3+9" -> 3, 7;  "20000+1" -> 10000, 1;  "+2" -> 1, 2
// A failure throws ConvertError as ParseVitality does and leaves the values
// assigned so far ("3-x" leaves 3 and -1).

#include "core/Bytes.h"
#include "core/Errors.h"
#include "core/SpinValue.h"
#include "core/TextLimits.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace velmar {

// The file holds a number of lines that is neither 1 nor a multiple of 16,
// so it is not written; the window tells the game master in its own words.
class DamagedFileError : public Error {
public:
    DamagedFileError(const std::string& fileName, std::size_t lineCount);
    const std::string& fileName() const { return m_fileName; }
    std::size_t lineCount() const { return m_lineCount; }

private:
    std::string m_fileName;
    std::size_t m_lineCount;
};

bool IsFreshContent(const Lines& lines);
bool IsDamagedContent(const Lines& lines);

// -1 when the name sorts before other, 0 when equal, 1 when after.
int CompareCreatureNames(std::string_view name, std::string_view other);

void PlaceRecord(Lines& lines, const Lines& record, const std::string& fileName);
void RemoveRecord(Lines& lines, const Bytes& name, const std::string& fileName);

void ScanVitalityInto(std::string_view text, SpinValue& dice, SpinValue& bonus);

} // namespace velmar
