// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bestiar/BestiaryFiles.h"

#include "core/Errors.h"

#include <QCollator>
#include <QFile>
#include <QLocale>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <memory>

#include <dirent.h>
#include <sys/stat.h>

namespace velmar::bestiar {
namespace {

char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool MatchesMask(const std::string& name) {
    static constexpr std::string_view Extension = ".bst";
    if (name.empty() || name.front() == '.' || name.size() < Extension.size())
        return false;
    for (std::size_t i = 0; i < Extension.size(); ++i)
        if (AsciiLower(name[name.size() - Extension.size() + i]) != Extension[i])
            return false;
    return true;
}

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

} // namespace

std::vector<std::string> ListBestiaryFiles(const std::string& directory) {
    std::unique_ptr<DIR, DirCloser> dir(opendir(directory.c_str()));
    if (!dir)
        throw Error("složku " + directory + " nelze otevřít");
    std::vector<std::string> found;
    errno = 0;
    while (const dirent* entry = readdir(dir.get())) {
        std::string name = entry->d_name;
        struct stat st {};
        // stat follows links, so dangling links and loops are left out.
        if (MatchesMask(name) && stat((directory + "/" + name).c_str(), &st) == 0 &&
            S_ISREG(st.st_mode))
            found.push_back(std::move(name));
        errno = 0;
    }
    if (errno != 0)
        throw Error("složku " + directory + " nelze přečíst");

    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(false);
    struct Keyed {
        QString folded;
        std::string name;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(found.size());
    for (auto& name : found)
        keyed.push_back(
            {QFile::decodeName(QByteArray::fromStdString(name)).toCaseFolded(), std::move(name)});
    std::sort(keyed.begin(), keyed.end(), [&](const Keyed& a, const Keyed& b) {
        if (const int c = collator.compare(a.folded, b.folded); c != 0)
            return c < 0;
        return a.name < b.name;
    });
    std::vector<std::string> names;
    names.reserve(keyed.size());
    for (auto& k : keyed)
        names.push_back(std::move(k.name));
    return names;
}

} // namespace velmar::bestiar
