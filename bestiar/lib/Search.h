// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Finding text in bestiary lines without regard to letter case or
// diacritics: every code page 1250 letter folds to its small base letter,
// so "Skřet", "SKRET" and "skret" all match "skřet"; other bytes stay.
//   FoldForSearch("Čert Ďábel") == "cert dabel"
//   FindInLines({"Skřet", "", "3+1"}, "SKRET") == {{0}}

#include "core/Bytes.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace velmar::bestiar {

Bytes FoldForSearch(std::string_view cp1250);

struct Hit {
    std::size_t line = 0; // index into the lines, from 0
    friend bool operator==(const Hit&, const Hit&) = default;
};

// Every line of the list that holds the text; an empty text matches none.
std::vector<Hit> FindInLines(const Lines& lines, std::string_view cp1250Text);

} // namespace velmar::bestiar
