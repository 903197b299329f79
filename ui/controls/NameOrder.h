// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The order of the main window's list of bestiary files, which the companion
// tool lists in too: the user's collation of the names as Unicode, folded to
// one letter case first, and names that collate equal in their byte order.
// Needs Qt Core only, so the companion uses it without the windows:
//   OrderByUserCollation(names, FileNameToUi);
//   // {"b.bst", "A.bst", "a.bst"} becomes {"A.bst", "a.bst", "b.bst"}

#include "bestiary/FileStore.h"

#include <QCollator>
#include <QLocale>
#include <QString>

#include <string>
#include <vector>

namespace velmar {

// decode gives a file name's bytes as the Unicode name to collate.
template <class Decode> void OrderByUserCollation(std::vector<std::string>& names, Decode decode) {
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(false);
    // Folding before collating keeps the order case-blind even where the
    // collation backend ignores the case setting.
    std::vector<QString> folded;
    folded.reserve(names.size());
    for (const auto& name : names)
        folded.push_back(decode(name).toCaseFolded());
    OrderBestiaryNames(names, folded, [&collator](const QString& a, const QString& b) {
        return collator.compare(a, b);
    });
}

} // namespace velmar
