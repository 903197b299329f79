// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bestiar/lib/Ordering.h"

#include "bestiary/BestiaryFile.h"
#include "bestiary/Editing.h"

#include <algorithm>
#include <numeric>

namespace velmar::bestiar {

// Sorts record numbers instead of the lines themselves, thins each run of equal names to its last
// record, then copies the surviving records whole. Under Duplicates::Refuse a repeated name ends
// the work with only the duplicates filled in. FirstOutOfOrder is independent of this and compares
// neighbouring records where they stand.
SortResult SortRecords(const Lines& lines, Duplicates duplicates) {
    SortResult result;
    const std::size_t records = lines.size() / CreatureRecordLines;
    const auto nameOf = [&](std::size_t r) { return lines[r * CreatureRecordLines]; };
    std::vector<std::size_t> order(records);
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Stability matters: it keeps records of one name in file order, so the last of a run is the
    // later one in the file.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return CompareCreatureNames(nameOf(a), nameOf(b)) < 0;
    });

    // Equal names now stand together in file order; the last of each run is
    // the one a placing keeps.
    std::vector<std::size_t> kept;
    kept.reserve(records);
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (i + 1 < order.size() && nameOf(order[i]) == nameOf(order[i + 1])) {
            if (duplicates == Duplicates::Refuse) {
                std::size_t first = i;
                while (first > 0 && nameOf(order[first - 1]) == nameOf(order[i]))
                    --first;
                result.duplicates.push_back({order[first] * CreatureRecordLines + 1,
                                             order[i + 1] * CreatureRecordLines + 1,
                                             Bytes(nameOf(order[i]))});
            }
            continue;
        }
        kept.push_back(order[i]);
    }
    if (!result.duplicates.empty()) {
        // Entries were gathered in name order; this puts them in file order. No two share a
        // laterLine, so ties cannot arise.
        std::sort(result.duplicates.begin(), result.duplicates.end(),
                  [](const DuplicateName& a, const DuplicateName& b) {
                      return a.laterLine < b.laterLine;
                  });
        return result;
    }
    // An empty list or the single fresh line holds no whole record and passes through with changed
    // still false.
    if (records == 0) {
        result.lines = lines;
        return result;
    }
    result.lines.reserve(kept.size() * CreatureRecordLines, lines.byteCount());
    for (const std::size_t r : kept)
        for (std::size_t k = 0; k < CreatureRecordLines; ++k)
            result.lines.push_back(lines[r * CreatureRecordLines + k]);
    // Comparing contents catches both a new order and a dropped record.
    result.changed = !(result.lines == lines);
    return result;
}

std::size_t FirstOutOfOrder(const Lines& lines) {
    const std::size_t records = lines.size() / CreatureRecordLines;
    // Fewer than two records give 0, and equal neighbours count as being in order.
    for (std::size_t r = 1; r < records; ++r)
        if (CompareCreatureNames(lines[(r - 1) * CreatureRecordLines],
                                 lines[r * CreatureRecordLines]) > 0)
            return r * CreatureRecordLines + 1;
    return 0;
}

} // namespace velmar::bestiar
