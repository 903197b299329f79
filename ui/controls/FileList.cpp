// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/controls/FileList.h"

#include "bestiary/FileStore.h"
#include "core/Errors.h"
#include "ui/Messages.h"
#include "ui/controls/Codec.h"
#include "ui/controls/MessageSink.h"
#include "ui/controls/NameOrder.h"

namespace velmar {

FileList::FileList(QWidget* parent) : QWidget(parent) {
    hide();
}

void FileList::setDirectory(const std::string& directory) {
    m_directory = directory;
}

bool FileList::MatchesMask(const std::string& name) {
    return MatchesBestiaryMask(name);
}

void FileList::Update() {
    std::vector<std::string> found;
    std::vector<KeptCopy> kept;
    try {
        found = ListBestiaryFiles(m_directory, &kept);
    } catch (const DirectoryLostError&) {
        // Shown in the error box, as the file errors are.
        throw OwnMessage(Messages::WorkingFolderLost(FileNameToUi(m_directory)), Box::Error);
    }
    // A save killed while writing in place left a copy that could not be
    // settled; the user decides what to do with it.
    for (const KeptCopy& copy : kept)
        ShowMessage(
            Messages::KeptCopyUnsettled(FileNameToUi(copy.fileName), FileNameToUi(copy.copyName)));

    OrderByUserCollation(found, FileNameToUi);
    m_names = std::move(found);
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
        throw ListIndexError(index);
    return m_names[static_cast<std::size_t>(index)];
}

} // namespace velmar
