// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The bestiary files of a folder, as the main window lists them: entries
// whose names end in ".bst" in any letter case, do not begin with "." and
// are regular files after following links, sorted by the user's collation
// without regard to letter case (names equal but for case by their bytes).
// Throws velmar::Error when the folder cannot be read. Nothing changes the
// process's current directory:
//   ListBestiaryFiles("bestie") == {"draci.bst", "Orci.BST", "skreti.bst"}

#include <string>
#include <vector>

namespace velmar::bestiar {

std::vector<std::string> ListBestiaryFiles(const std::string& directory);

} // namespace velmar::bestiar
