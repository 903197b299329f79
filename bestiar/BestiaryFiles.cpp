// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bestiar/BestiaryFiles.h"

#include "bestiary/FileStore.h"
#include "core/Errors.h"

#include <QCollator>
#include <QFile>
#include <QLocale>
#include <QString>

namespace velmar::bestiar {

std::vector<std::string> ListBestiaryFiles(const std::string& directory) {
    std::vector<std::string> names;
    try {
        names = FindBestiaryFiles(directory, directory);
    } catch (const DirectoryLostError&) {
        throw Error("složku " + directory + " nelze přečíst");
    }
    // The order of the main window's list: the user's collation, case
    // folded, ties by bytes.
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(false);
    std::vector<QString> folded;
    folded.reserve(names.size());
    for (const auto& name : names)
        folded.push_back(QFile::decodeName(QByteArray::fromStdString(name)).toCaseFolded());
    OrderBestiaryNames(names, folded, [&collator](const QString& a, const QString& b) {
        return collator.compare(a, b);
    });
    return names;
}

} // namespace velmar::bestiar
