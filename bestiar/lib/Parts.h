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

#include "core/Lines.h"

#include <cstddef>
#include <string>
#include <vector>

namespace velmar::bestiar {

inline constexpr std::size_t DefaultPartBytes = 256 * 1024;

std::size_t PartBytes();
// Bytes below 64 are taken as the default.
void SetPartBytes(std::size_t bytes);

// Into how many parts size bytes are cut.
std::size_t PartsFor(std::size_t size);
// The most parts PartsFor gives.
std::size_t MostParts();

// Where the parts of size bytes start, and the end of the last one: runs of
// whole 64-byte blocks, the last part taking the rest.
std::vector<std::size_t> PartBounds(std::size_t size);

// What the first pass tells of a part.
struct PartSurvey {
    bool bad = false;       // a byte in the part needs the detailed scan
    bool firstIsLf = false; // wants a CR at the end of the part before
    bool lastIsCr = false;  // wants an LF at the start of the part after
    std::size_t lfCount = 0;
};

// Surveys the parts of bytes cut at bounds, on the machine's cores.
std::vector<PartSurvey> SurveyParts(const char* bytes, const std::vector<std::size_t>& bounds);
PartSurvey SurveyPart(const char* bytes, std::size_t begin, std::size_t end);

// Whether surveyed bytes are clean: every line ends in CR LF, the last one
// too, and no byte is NUL or undefined in the code page. Clean bytes may be
// worked on in parts cut at any of the bounds.
bool AllClean(const char* bytes, const std::vector<std::size_t>& bounds,
              const std::vector<PartSurvey>& surveys);

// A bestiary file read in parts, each surveyed by the thread that read it
// while its bytes are in that core's cache. The bytes lie in the raw buffer
// of lines, not yet indexed: index() splits them when they are not clean.
struct SurveyedFile {
    Lines lines;
    const char* bytes = nullptr;
    std::size_t size = 0;
    std::vector<std::size_t> bounds;
    std::vector<PartSurvey> surveys;

    bool clean() const { return AllClean(bytes, bounds, surveys); }
    std::string_view view() const { return {bytes, size}; }
    Lines index() {
        lines.splitInPlace(size);
        return std::move(lines);
    }
};

// Reads a regular file of at most the largest bestiary size; a file that
// shrinks while it is read is read again from its start. Throws
// FileOpenError when the file cannot be opened or read.
SurveyedFile ReadSurveyed(const std::string& fileName);

} // namespace velmar::bestiar
