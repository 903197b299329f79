// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The hidden list of the bestiary files of one directory.
//
// Update() first makes the directory the process's current directory again,
// so that bare file names refer to files in it, then lists the entries whose
// names end in ".bst" in any letter case and that are regular files after
// following links. Directories, FIFOs, sockets, devices, dangling links,
// link loops and hidden names (beginning with ".") are left out; read-only
// files are listed. The names are sorted by the user's locale collation
// without regard to letter case; names equal but for case follow their byte
// order. If the directory cannot be entered, Update() throws Error
// and the list stays as it was:
//   list.setDirectory("/home/gm/bestie");  list.Update();
//   list.names() == {"draci.bst", "Orci.BST", "skreti.bst"}
//   list.name(3) throws ListIndexError(3)
// The names are the file system's bytes; items() gives them as Qt text.

#include <QStringList>
#include <QWidget>

#include <string>
#include <vector>

namespace velmar {

class FileList : public QWidget {
    Q_OBJECT
public:
    // Never shown.
    explicit FileList(QWidget* parent);

    const std::string& directory() const { return m_directory; }
    // An absolute path; nothing is read until Update().
    void setDirectory(const std::string& directory);

    void Update();

    const std::vector<std::string>& names() const { return m_names; }
    QStringList items() const;
    int count() const { return static_cast<int>(m_names.size()); }
    bool isEmpty() const { return m_names.empty(); }
    std::string name(int index) const;

    // Whether a directory entry of this name would be listed by its name alone.
    static bool MatchesMask(const std::string& name);

private:
    std::string m_directory;
    std::vector<std::string> m_names;
};

} // namespace velmar
