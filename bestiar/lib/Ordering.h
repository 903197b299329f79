// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Records in the editor's order, and the records of several files placed
// into one as the editor's save places them.
//
// SortRecords orders the whole records of a list by their names as the
// editor compares them (bytes as unsigned values, a name before any longer
// name it begins). Two records of one name are either refused, naming every
// later one, or the later one stands where the name sorts, which is what
// placing the records one by one into a fresh list gives:
//   {Troll, Orc, Goblin} -> {Goblin, Orc, Troll}
//   {Orc #1, Troll, Orc #2} with Duplicates::LaterStands -> {Orc #2, Troll}
// The list must hold 0, 1 (fresh) or a multiple of 16 lines.

#include "core/Bytes.h"

#include <cstddef>
#include <string>
#include <vector>

namespace velmar::bestiar {

enum class Duplicates { Refuse, LaterStands };

struct DuplicateName {
    std::size_t firstLine = 0; // of the first record of the name, from 1
    std::size_t laterLine = 0; // of a later one
    Bytes name;
};

struct SortResult {
    Lines lines;                           // empty when refused
    std::vector<DuplicateName> duplicates; // refused when not empty
    bool changed = false;                  // lines differ from the input
};

SortResult SortRecords(const Lines& lines, Duplicates duplicates);

// The line (from 1) of the second record of the first pair out of order, 0
// when the records are in order.
std::size_t FirstOutOfOrder(const Lines& lines);

} // namespace velmar::bestiar
