// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Every operation on bestiary files: load, save, create a fresh one, delete
// one, list a directory's bestiary files, and the rules for their names. The
// windows call these and only turn the typed results into Czech texts.
//
// SplitLines cuts the text at its first NUL byte and then ends a line at each
// CR, LF, CR LF or end of text; LF CR is two line ends. A line end at the very
// end adds no empty line. JoinLines puts CR LF after every line:
//   SplitLines("a\r\nb") == {"a", "b"};  SplitLines("a\n\rb") == {"a", "", "b"}
//   SplitLines("a\0b\r\nc") == {"a"};    JoinLines({"a", ""}) == "a\r\n\r\n"
//
// LoadBestiary reads a regular file of at most MaxBestiaryFileSize bytes in
// one go, straight into the list's buffer where it is split, and never
// blocks or changes it; anything else (missing, a directory, a FIFO, a
// device, too large, unreadable) fails with FileOpenError naming the file as
// it was passed in. It also returns the file's identity: device, inode,
// size, modification and change times, and a hash of the bytes read.
//
// SaveBestiary never leaves a half-written bestiary behind. By default it
// writes the whole text to a hidden temporary file beside the real target
// (symbolic links are followed, and stay links), syncs it, renames it over
// the target and syncs the directory. The target keeps its permission bits
// (a new file gets 0666 less the umask) and its owner and group. Where that
// cannot be done or would change what users rely on, it writes in place
// instead: no temporary file can be made in the directory; the directory is
// sticky and the file is another user's; the owner cannot be kept; the file
// has more than one hard link; the file has extended attributes (POSIX ACLs
// among them). In place, a synced copy of the old content is first put
// beside the file where the directory allows, the new size is reserved where
// the file system can, and the file is written, cut to its new length and
// synced. On a failure the old bytes are written back and WriteError is
// reported; if even that fails, InPlaceRestoreError names the copy.
// On every reported failure of the rename path the temporary file is
// removed and an existing target is left byte for byte as it was:
//   - a list with a line holding CR, LF or NUL: LineBreakError, nothing touched;
//   - a target that is not a regular file or is read-only, or a rename that
//     fails: FileCreateError(fileName);
//   - a failure while writing or syncing: WriteError.
// Read-only means what the system allows this process; only root, whom the
// system lets write anything, is also held to the owner's write bit.
// A failed sync of the directory after the rename is reported as WriteError
// too (the new content is then in place but may not survive a crash), except
// where the file system cannot sync directories at all.
//
// The temporary files and old-content copies that a killed save leaves are
// named after the file, this host, its boot and the saving process. A later
// save of the file and every listing remove such a temporary file once its
// process is gone (or it is over an hour old); a copy of the old content is
// removed only when the file holds it or the content its save was writing,
// and a file torn by a killed in-place write is put right from its copy.
// Nothing else is ever removed.
//
// ListCreatureNames gives the name line of every whole 16-line record:
//   ListCreatureNames(33 lines) == {line 0, line 16}

#include "bestiary/CreatureRecord.h"
#include "core/Bytes.h"
#include "core/Errors.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velmar {

// The longest file name the file system takes, in bytes.
inline constexpr std::size_t MaxFileNameBytes = 255;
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

// An in-place write failed and the old content could not be written back
// either. copyPath names the synced copy of the old content, or is empty
// when the directory allowed none.
class InPlaceRestoreError : public Error {
public:
    InPlaceRestoreError(const std::string& fileName, const std::string& copyPath);
    const std::string& fileName() const { return m_fileName; }
    const std::string& copyPath() const { return m_copyPath; }

private:
    std::string m_fileName;
    std::string m_copyPath;
};

Lines SplitLines(std::string_view text);
Bytes JoinLines(const Lines& lines);

// Throws LineBreakError for the first line holding CR, LF or NUL.
void CheckLinesSavable(const Lines& lines);

// What a window remembers of a file it read or wrote.
struct FileIdentity {
    bool exists = false;
    // The name was a symbolic link; the rest describes the file it leads to.
    bool viaLink = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;
    // The bytes' hash, where hashed: a load takes it only when the times do
    // not prove the bytes (not settled), a save always.
    std::uint64_t hash = 0;
    bool hashed = false;
    // The times were older than the file system's clock step when they were
    // read, so a later change of the bytes must change them too.
    bool settled = false;

    // Device, inode, size and both times equal.
    bool sameStat(const FileIdentity& other) const;
};

struct LoadedFile {
    Lines lines;
    FileIdentity identity;
};

// fileName is in the file system's own bytes, relative or absolute.
LoadedFile LoadBestiary(const std::string& fileName);
Lines LoadBestiaryFile(const std::string& fileName);

// What the file of that name is now, without reading its bytes: exists is
// false when it is gone; kind tells a file that is no longer a regular file
// or a link to one.
enum class FileKind { Missing, Regular, LinkToRegular, Other };
FileKind KindOf(const std::string& fileName, FileIdentity* identity = nullptr);

// Returns the identity of the file as written. Before the file is replaced,
// stillAsExpected (when given) is asked whether the target is still what
// the caller checked; if it answers false, nothing is written and
// SaveResult::Conflict comes back.
enum class SaveResult { Saved, Conflict };
struct SaveOutcome {
    SaveResult result = SaveResult::Saved;
    FileIdentity identity;
};
SaveOutcome SaveBestiary(const std::string& fileName, const Lines& lines,
                         const std::function<bool()>& stillAsExpected = {});
void SaveBestiaryFile(const std::string& fileName, const Lines& lines);

// Whether the file of that name holds the bytes identity describes: the
// same size and content hash. The file is read in small pieces and nothing
// of it is kept; false when it cannot be read.
bool HoldsSameBytes(const std::string& fileName, const FileIdentity& identity);

// The lines of the file, taken from known without reading the file when the
// file is still the one known describes (same device, inode, size and times).
LoadedFile LoadBestiaryReusing(const std::string& fileName, const LoadedFile* known);

std::vector<Bytes> ListCreatureNames(const Lines& lines);

// A new bestiary file of the fresh content (one line of a single space),
// created only where no entry of that name exists, a dangling link included.
// A failure to create or write it throws FileCreateError; a file made before
// the failure is removed again.
enum class CreateResult { Created, Exists, TooLong };
CreateResult CreateFreshBestiary(const std::string& fileName);

// Why a name typed for a new file (before ".bst" is added) cannot be used.
enum class NameRefusal { None, SlashOrControl, LeadingDot, TooLong };
// typed and withExtension are file system bytes (UTF-8).
NameRefusal CheckNewFileName(const std::string& typed, const std::string& withExtension);

// Whether a directory entry of this name would be listed by its name alone:
// not hidden, ending in ".bst" in any letter case.
bool MatchesBestiaryMask(const std::string& name);

// Deleting a bestiary of the working directory. trash moves the file at the
// given absolute path to the desktop's trash and reports how that went.
// Where it fails and the file's file system keeps no trash by design (memory
// file systems, whose files do not outlive the machine's run), the file is
// removed for good; otherwise it stays. A name that the trash cannot record
// (too long for its record, or not text the trash's code can name) is
// removed for good too, as no trash can take it.
enum class TrashAnswer { Trashed, Failed, CannotName };
using TrashHook = std::function<TrashAnswer(const std::string& absolutePath)>;
enum class DeleteResult { Trashed, Removed, NotDeletable, TrashFailed };
DeleteResult DeleteBestiary(const std::string& fileName, const TrashHook& trash);

// The directory cannot be entered or read any more.
class DirectoryLostError : public Error {
public:
    explicit DirectoryLostError(const std::string& directory);
    const std::string& directory() const { return m_directory; }

private:
    std::string m_directory;
};

// The process's current directory, also when it has been removed (then the
// name it had); empty only when even that is unknown.
std::string WorkingDirectory();

// A copy of old content that a killed in-place save left and that could not
// be settled: the file could not be put right from it, or has changed since.
struct KeptCopy {
    std::string fileName;
    std::string copyName;
};

// Makes the directory current, tidies what killed saves left there, and
// returns the names of its bestiary files in the order of the directory:
// every entry that matches the mask and is a regular file after following
// links. Copies that had to stay are added to kept. Throws
// DirectoryLostError.
std::vector<std::string> ListBestiaryFiles(const std::string& directory,
                                           std::vector<KeptCopy>* kept = nullptr);
// The same entries of the folder at path, unsorted, changing nothing: no
// change of directory and no clean-up. DirectoryLostError names directory.
std::vector<std::string> FindBestiaryFiles(const std::string& path, const std::string& directory);

// Sorts names by the caller's collation of their keys (keys[i] belongs to
// names[i]); names that collate equal keep their byte order.
template <class Key, class Compare>
void OrderBestiaryNames(std::vector<std::string>& names, const std::vector<Key>& keys,
                        Compare compare) {
    std::vector<std::size_t> order(names.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (const int c = compare(keys[a], keys[b]); c != 0)
            return c < 0;
        return names[a] < names[b];
    });
    std::vector<std::string> sorted;
    sorted.reserve(names.size());
    for (const std::size_t i : order)
        sorted.push_back(std::move(names[i]));
    names = std::move(sorted);
}

} // namespace velmar
