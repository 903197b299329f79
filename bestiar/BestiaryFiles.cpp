// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bestiar/BestiaryFiles.h"

#include "bestiary/FileStore.h"
#include "core/Errors.h"
#include "ui/controls/NameOrder.h"

#include <QFile>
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
    OrderByUserCollation(names, [](const std::string& name) {
        return QFile::decodeName(QByteArray::fromStdString(name));
    });
    return names;
}

} // namespace velmar::bestiar
