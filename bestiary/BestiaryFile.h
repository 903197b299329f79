// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A bestiary file as bytes on disk and as a list of lines in memory.
//
// SplitLines cuts the text at its first NUL byte and then ends a line at each
// CR, LF, CR LF or end of text; LF CR is two line ends. A line end at the very
// end adds no empty line. JoinLines puts CR LF after every line:
//   SplitLines("a\r\nb") == {"a", "b"};  SplitLines("a\n\rb") == {"a", "", "b"}
//   SplitLines("a\0b\r\nc") == {"a"};    JoinLines({"a", ""}) == "a\r\n\r\n"
//
// LoadBestiaryFile reads a regular file of at most MaxBestiaryFileSize bytes
// in one go, straight into the list's buffer where it is split, and never
// blocks or changes it; anything else (missing, a
// directory, a FIFO, a device, too large, unreadable) fails with
// FileOpenError naming the file as it was passed in.
//
// SaveBestiaryFile never leaves a half-written bestiary behind. It writes the
// whole text to a hidden temporary file beside the real target (symbolic
// links are followed, and stay links), syncs it, renames it over the target
// and syncs the directory. The target keeps its permission bits (a new file
// gets 0666 less the umask) and, where the process may set them, its owner
// and group. On every failure the temporary file is removed and an existing
// target is left byte for byte as it was:
//   - a list with a line holding CR, LF or NUL: LineBreakError, nothing touched;
//   - a target that is not a regular file, or is read-only (no owner write
//     bit, or not writable for this process, also when running as root), or
//     a temporary file that cannot be made there: FileCreateError(fileName);
//   - a failure while writing, syncing or renaming: WriteError.
// A failed sync of the directory after the rename is reported as WriteError
// too (the new content is then in place but may not survive a crash), except
// where the file system cannot sync directories at all. It does
// not keep hard links together: another name of the same file keeps the old
// content.
//
// ListCreatureNames gives the name line of every whole 16-line record:
//   ListCreatureNames(33 lines) == {line 0, line 16}

#include "bestiary/CreatureRecord.h"
#include "core/Bytes.h"
#include "core/Errors.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmar {

inline constexpr std::int64_t MaxBestiaryFileSize = std::int64_t{64} * 1024 * 1024;

// A line that would break the file's line structure if it were written.
class LineBreakError : public Error {
public:
    // lineNumber counts from 1; byte is the CR, LF or NUL found.
    LineBreakError(std::size_t lineNumber, char byte);
    std::size_t lineNumber() const { return m_lineNumber; }

private:
    std::size_t m_lineNumber;
};

Lines SplitLines(std::string_view text);
Bytes JoinLines(const Lines& lines);

// Throws LineBreakError for the first line holding CR, LF or NUL.
void CheckLinesSavable(const Lines& lines);

// fileName is in the file system's own bytes, relative or absolute.
Lines LoadBestiaryFile(const std::string& fileName);
void SaveBestiaryFile(const std::string& fileName, const Lines& lines);

std::vector<Bytes> ListCreatureNames(const Lines& lines);

} // namespace velmar
