// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What the main window browses: the lines of the bestiary file it loaded
// last (BrowserLines) and the list whose creature names are the items of its
// creature combo box. The two differ after a failed file choice, when the
// box still lists the creatures of the file before:
//   Browser b;  b.load("a.bst");  b.list();   // lists the names of a.bst
//   b.listedCount() == 2;  b.listedName(1) == "Troll"
//   b.matchListed("Troll") == 1;  b.card(1)[2] == "4+2"
//   b.load("gone.bst");   // FileOpenError; lines() is empty, the list stays
//   b.card(1);            // ListIndexError(16), the first line it lacks
// Both lists share the loaded bytes; no name is copied. The browser also
// remembers what it loaded, so that a window opening the same unchanged file
// can take a copy that shares the bytes:
//   b.load("a.bst");  b.holdsUnchanged("a.bst") == true
//   // another program rewrites a.bst
//   b.holdsUnchanged("a.bst") == false;  b.holdsUnchanged("b.bst") == false

#include "bestiary/BestiaryFile.h"
#include "bestiary/FileStore.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace velmar {

class Browser {
public:
    using Card = std::array<std::string_view, CreatureRecordLines>;

    // Replaces the lines by the file's; when the file cannot be loaded the
    // lines are empty and FileOpenError is thrown.
    void load(const std::string& fileName);
    // Replaces the lines by lines already read, such as those just written.
    void take(const Lines& lines);
    const Lines& lines() const { return m_lines; }

    // Whether lines() are the bytes the file of that name holds now: they
    // were loaded from that name, its identity is still the same (same kind,
    // device, inode, size and times), and either its times were settled at
    // the load or its bytes still have the hash they had. Another window may
    // then share the lines instead of reading the file again.
    bool holdsUnchanged(const std::string& fileName) const;
    // The identity of the file as load() read it; empty after take().
    const FileIdentity& identity() const { return m_identity; }

    // Lists the creatures of the lines loaded now, or none.
    void list() { m_listed = m_lines; }
    void clearList() { m_listed.clear(); }
    // The listed lines, for a view that shows their names.
    const Lines& listed() const { return m_listed; }
    std::size_t listedCount() const { return m_listed.size() / CreatureRecordLines; }
    std::string_view listedName(std::size_t k) const { return m_listed[k * CreatureRecordLines]; }
    // The index of the last listed name equal to text byte for byte, or -1;
    // an empty text matches nothing.
    int matchListed(std::string_view text) const;
    // Whether some listed name is size bytes long, which a matching text
    // must be.
    bool listsNameOfSize(std::size_t size) const;

    // The 16 lines of record s of the loaded lines, or ListIndexError naming
    // the first line index they lack.
    Card card(std::size_t s) const;

private:
    Lines m_lines;
    Lines m_listed;
    std::string m_fileName;
    FileIdentity m_identity;
};

} // namespace velmar
