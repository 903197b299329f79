// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What is wrong with a bestiary file, one finding per problem, each at the
// first line of the file (from 1) that shows it.
//
// Bytes: the line count (neither 0, the fresh placeholder nor a multiple of
// 16), line ends other than CR LF (LF alone, a lone CR, LF CR, a last line
// without any), a NUL byte and the undefined bytes of code page 1250; a kind
// of line end and an undefined byte value are reported once, with their
// count. Records, as the program reads them: an empty name, a vitality line
// the combat tracker cannot read or that never gives a life, one the editor
// would show changed, a resilience line that is no number or lies outside
// 0..36, a record the editor will not open, a name that an earlier record
// already has, the first pair out of the editor's order, and every line
// longer than the windows show whole. Example, for the bytes of one record
// whose vitality line is "0+0":
//   {line 3, "vitality-lifeless", "životaschopnost „0+0“ nedá bytosti ..."}

#include "core/Bytes.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace velmar::bestiar {

struct Finding {
    std::size_t line = 0; // from 1
    std::string code;     // a stable English key for scripts
    std::string text;     // Czech, UTF-8

    friend bool operator==(const Finding&, const Finding&) = default;
};

// raw is the file's bytes; lines what the loader makes of them.
std::vector<Finding> CheckBestiary(std::string_view raw, const Lines& lines);

// The same for the bytes of a file in memory. Bytes whose every line ends in
// CR LF and that hold no NUL or undefined byte are checked straight from the
// bytes, a large text in parts at once; the findings are the same.
std::vector<Finding> CheckBestiaryBytes(std::string_view raw);

// Reads the file into one buffer, as the loader does (a large one in parts
// at once on the machine's cores), and checks it. Throws FileOpenError when
// it cannot be read.
std::vector<Finding> CheckBestiaryFile(const std::string& fileName);

} // namespace velmar::bestiar
