// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The editor's writes, which never put a stale copy over a newer file.
//
// The editor keeps the file as it loaded it (lines and identity) and the
// changes it made since that are not yet on disk, in order. Before each
// write SaveEditorCopy checks that the file is still the one loaded with the
// same bytes. If it is, the copy is written. If it changed, the file is read
// as it now stands and every pending change is made on that content again,
// placing and removing by the editor's rules, and that is written; so a
// creature saved by someone else meanwhile is kept, and where two saves
// carry the same name the later one's content stands. A file deleted
// meanwhile is created again from the copy. Just before the file is
// replaced the check is made once more, and the whole round repeats if the
// file changed in between. Nothing is locked.
//   EditorCopy copy{LoadBestiary("a.bst"), {}};
//   ApplyEdit(copy, PendingEdit::Place(record), "a.bst");   // in memory
//   SaveEditorCopy(copy, "a.bst");     // written; copy.pending is empty
//
// Nothing is written, and StaleCopyError says why, when the file has become
// a symbolic link, a directory or another kind of file since it was loaded
// (a link that was there at load is followed), when it can no longer be
// read, or when a creature to be removed is no longer in it. A damaged file
// gives DamagedFileError as the editor's rules do. A failed write keeps the
// change pending, so that the next save writes it too.

#include "bestiary/FileStore.h"
#include "core/Bytes.h"
#include "core/Errors.h"

#include <string>
#include <vector>

namespace velmar {

struct PendingEdit {
    enum class Kind { Place, Remove };
    Kind kind = Kind::Place;
    Lines record; // Place: the 16 lines
    Bytes name;   // Remove: the creature's name

    static PendingEdit Place(Lines record);
    static PendingEdit Remove(Bytes name);
};

struct EditorCopy {
    LoadedFile file;
    std::vector<PendingEdit> pending;
};

class StaleCopyError : public Error {
public:
    enum class Reason { NotAFile, Unreadable, CreatureGone };
    StaleCopyError(Reason reason, const std::string& fileName, const Bytes& creature = {});
    Reason reason() const { return m_reason; }
    const std::string& fileName() const { return m_fileName; }
    const Bytes& creature() const { return m_creature; }

private:
    Reason m_reason;
    std::string m_fileName;
    Bytes m_creature;
};

// Makes the change in the copy's lines by the editor's rules and keeps it
// pending; throws as PlaceRecord and RemoveRecord do, changing nothing.
void ApplyEdit(EditorCopy& copy, PendingEdit edit, const std::string& fileName);

enum class EditorSaveResult { Written, Merged, Recreated };
EditorSaveResult SaveEditorCopy(EditorCopy& copy, const std::string& fileName);

} // namespace velmar
