// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bestiary/EditorSave.h"

#include "bestiary/Editing.h"

namespace velmar {

namespace {

// How often the round of check, replay and write is tried while other
// programs keep changing the file under it.
constexpr int MaxRounds = 8;

void Apply(Lines& lines, const PendingEdit& edit, const std::string& fileName) {
    if (edit.kind == PendingEdit::Kind::Place) {
        PlaceRecord(lines, edit.record, fileName);
        return;
    }
    RemoveRecord(lines, edit.name, fileName);
}

enum class State { Same, Changed, Missing };

State Inspect(const FileIdentity& loaded, const std::string& fileName, FileIdentity& now) {
    const FileKind kind = KindOf(fileName, &now);
    switch (kind) {
    case FileKind::Missing:
        return State::Missing;
    case FileKind::Other:
        throw StaleCopyError(StaleCopyError::Reason::NotAFile, fileName);
    case FileKind::LinkToRegular:
        // A link put in place of the file since the load is never written through.
        if (loaded.exists && !loaded.viaLink)
            throw StaleCopyError(StaleCopyError::Reason::NotAFile, fileName);
        break;
    case FileKind::Regular:
        break;
    }
    // Equal times that were already settled at the load cannot hide a change
    // of the bytes; otherwise the bytes decide, hashed as they are read so
    // that the check holds no second copy of the file.
    if (loaded.exists && now.sameStat(loaded) &&
        (loaded.settled || HoldsSameBytes(fileName, loaded)))
        return State::Same;
    return State::Changed;
}

} // namespace

PendingEdit PendingEdit::Place(Lines record) {
    PendingEdit edit;
    edit.kind = Kind::Place;
    edit.record = std::move(record);
    return edit;
}

PendingEdit PendingEdit::Remove(Bytes name) {
    PendingEdit edit;
    edit.kind = Kind::Remove;
    edit.name = std::move(name);
    return edit;
}

StaleCopyError::StaleCopyError(Reason reason, const std::string& fileName, const Bytes& creature)
    : Error(reason == Reason::NotAFile     ? "File " + fileName + " is no longer a regular file"
            : reason == Reason::Unreadable ? "Cannot open file " + fileName
                                           : "Creature is no longer in file " + fileName),
      m_reason(reason), m_fileName(fileName), m_creature(creature) {}

void ApplyEdit(EditorCopy& copy, PendingEdit edit, const std::string& fileName) {
    Apply(copy.file.lines, edit, fileName);
    copy.pending.push_back(std::move(edit));
}

EditorSaveResult SaveEditorCopy(EditorCopy& copy, const std::string& fileName) {
    for (int round = 0;; ++round) {
        FileIdentity now;
        const State state = Inspect(copy.file.identity, fileName, now);
        EditorSaveResult result = EditorSaveResult::Written;
        LoadedFile current;
        const Lines* toWrite = &copy.file.lines;
        if (state == State::Missing) {
            result = EditorSaveResult::Recreated;
        } else if (state == State::Changed) {
            try {
                current = LoadBestiary(fileName);
            } catch (const FileOpenError&) {
                throw StaleCopyError(StaleCopyError::Reason::Unreadable, fileName);
            }
            now = current.identity;
            // Bytes are known equal only where both sides were hashed; else the
            // changes are replayed, which gives the same lines on equal bytes.
            const bool sameBytes = copy.file.identity.exists && copy.file.identity.hashed &&
                                   current.identity.hashed &&
                                   current.identity.size == copy.file.identity.size &&
                                   current.identity.hash == copy.file.identity.hash;
            if (!sameBytes) {
                for (const PendingEdit& edit : copy.pending) {
                    try {
                        Apply(current.lines, edit, fileName);
                    } catch (const ListIndexError&) {
                        if (edit.kind == PendingEdit::Kind::Remove)
                            throw StaleCopyError(StaleCopyError::Reason::CreatureGone, fileName,
                                                 edit.name);
                        throw;
                    }
                }
                toWrite = &current.lines;
                result = EditorSaveResult::Merged;
            }
        }

        // The file must still be what was just looked at when it is replaced.
        const auto stillAsExpected = [&] {
            FileIdentity again;
            const FileKind kind = KindOf(fileName, &again);
            if (state == State::Missing)
                return kind == FileKind::Missing;
            return (kind == FileKind::Regular || kind == FileKind::LinkToRegular) &&
                   again.sameStat(now);
        };
        const SaveOutcome outcome = SaveBestiary(fileName, *toWrite, stillAsExpected);
        if (outcome.result == SaveResult::Conflict) {
            if (round + 1 < MaxRounds)
                continue;
            throw StaleCopyError(StaleCopyError::Reason::Unreadable, fileName);
        }
        if (toWrite != &copy.file.lines)
            copy.file.lines = std::move(current.lines);
        copy.file.identity = outcome.identity;
        copy.pending.clear();
        return result;
    }
}

} // namespace velmar
