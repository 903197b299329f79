// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// How the check and the text export cut the bytes of a large file into parts
// for the machine's cores. A part holds at least PartBytes() bytes, and there
// are a few parts for each thread of the pool, so that a busy core holds up
// no more than a small share; a small file is one part and takes the
// sequential way. Tests lower the size so that small texts are cut as well:
//   SetPartBytes(64);  PartsFor(1000) == 15 on a wide enough machine
//   SetPartBytes(0);   // back to the default

#include <cstddef>

namespace velmar::bestiar {

inline constexpr std::size_t DefaultPartBytes = 256 * 1024;

std::size_t PartBytes();
// Bytes below 64 are taken as the default.
void SetPartBytes(std::size_t bytes);

// Into how many parts size bytes are cut.
std::size_t PartsFor(std::size_t size);
// The most parts PartsFor gives.
std::size_t MostParts();

} // namespace velmar::bestiar
