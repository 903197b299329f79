// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/controls/FileList.h"

#include "core/Errors.h"
#include "ui/Messages.h"
#include "ui/controls/Codec.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void ThrowCannotEnter(const std::string& directory) {
    // Shown in the error box, as the file errors are.
    throw OwnMessage(Messages::WorkingFolderLost(FileNameToUi(directory)), Box::Error);
}

char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

} // namespace

FileList::FileList(QWidget* parent) : QWidget(parent) {
    hide();
}

void FileList::setDirectory(const std::string& directory) {
    m_directory = directory;
}

bool FileList::MatchesMask(const std::string& name) {
    static constexpr char Extension[] = ".bst";
    constexpr std::size_t n = sizeof(Extension) - 1;
    if (name.empty() || name.front() == '.' || name.size() < n)
        return false;
    for (std::size_t i = 0; i < n; ++i)
        if (AsciiLower(name[name.size() - n + i]) != Extension[i])
            return false;
    return true;
}

void FileList::Update() {
    if (m_directory.empty() || chdir(m_directory.c_str()) != 0)
        ThrowCannotEnter(m_directory);
    std::unique_ptr<DIR, DirCloser> dir(opendir("."));
    if (!dir)
        ThrowCannotEnter(m_directory);

    std::vector<std::string> found;
    errno = 0;
    while (const dirent* entry = readdir(dir.get())) {
        std::string name = entry->d_name;
        struct stat st {};
        // stat follows links, so dangling links and loops fail here.
        if (MatchesMask(name) && stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            found.push_back(std::move(name));
        errno = 0;
    }
    if (errno != 0)
        ThrowCannotEnter(m_directory);

    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(false);
    struct Keyed {
        QString folded;
        std::string name;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(found.size());
    // Folding before collating keeps the order case-blind even where the
    // collation backend ignores the case setting.
    for (auto& name : found)
        keyed.push_back({FileNameToUi(name).toCaseFolded(), std::move(name)});
    std::sort(keyed.begin(), keyed.end(), [&](const Keyed& a, const Keyed& b) {
        if (const int c = collator.compare(a.folded, b.folded); c != 0)
            return c < 0;
        return a.name < b.name;
    });

    m_names.clear();
    m_names.reserve(keyed.size());
    for (auto& k : keyed)
        m_names.push_back(std::move(k.name));
}

QStringList FileList::items() const {
    QStringList list;
    list.reserve(count());
    for (const auto& name : m_names)
        list.append(FileNameToUi(name));
    return list;
}

std::string FileList::name(int index) const {
    if (index < 0 || index >= count())
        throw velmar::ListIndexError(index);
    return m_names[static_cast<std::size_t>(index)];
}
