// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Runs bestiary saves under injected faults, one save per process and several
// processes at a time, and checks what each leaves on disk.
//
// Every run gets a fresh directory holding the target bestiary with its old
// content, and runs the save driver with the fault injection library preloaded
// and the case's FAULT_* variables set (the library's own comment lists them).
// Afterwards the target must hold exactly what the case expects, the driver
// must have printed the expected error text, the library must have logged
// the fault (so that a fault that never fires cannot pass for one that was
// survived), and the directory must hold nothing else. A killed run may leave
// a temporary file behind; it must be hidden and not end in ".bst", and a
// second, undisturbed save in the same directory must then succeed and remove
// it, leaving nothing. It does not look at file modes or owners, which the bestiary
// tests cover. Example:
//   SaveRig rig;
//   const Bestiary small{"small", oldBytes, newBytes};
//   rig.Run(small, {{"fsync fails", {{"FAULT_FSYNC", "1"}}, Expect::Refused,
//                    Message::WriteError}});
//   // one run, one fault injected; a failure is added to the running test
//   // for every run that went otherwise

#include "core/Bytes.h"
#include "tests/support/TestSupport.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace velmar::test {

enum class Expect {
    Saved,             // exit 0, the new content
    Refused,           // the error text, the old content
    ReportedAfterSave, // the error text, though the new content is in place
    KilledWithOld,     // killed by SIGKILL, the old content
    KilledWithNew,     // killed by SIGKILL, the new content
    // Killed while writing in place: the old or the new content, or a torn
    // file while a hidden copy beside it holds the old content whole.
    KilledInPlace,
    // Neither written nor put back: the error names the copy, which holds
    // the old content whole.
    RestoreFailed,
};

// Which way the save goes: by the default rename, or in place because the
// target has a second hard link (outside the directory).
enum class SavePath { Rename, InPlace };

enum class Message { None, WriteError, CreateError };

// Whether a run whose fault never fired counts as a failure.
enum class Fires { Must, MayNot };

using FaultVariables = std::vector<std::pair<std::string, std::string>>;

struct FaultCase {
    std::string label;
    FaultVariables faults;
    Expect expect = Expect::Refused;
    Message message = Message::WriteError;
    Fires fires = Fires::Must;
};

struct Bestiary {
    std::string name;
    Bytes oldBytes;
    Bytes newBytes;
};

struct Tally {
    std::size_t runs = 0;
    std::size_t injected = 0;
    std::size_t killed = 0; // runs that SIGKILL ended
    std::size_t tempFilesLeft = 0;
};

class SaveRig {
public:
    explicit SaveRig(SavePath path = SavePath::Rename);
    SaveRig(const SaveRig&) = delete;
    SaveRig& operator=(const SaveRig&) = delete;
    ~SaveRig();

    // Runs every case and reports each run that went wrong as a gtest failure.
    Tally Run(const Bestiary& bestiary, const std::vector<FaultCase>& cases);

    // All faults injected by this process's rigs so far.
    static std::size_t TotalInjected();

private:
    struct Slot;
    void Start(Slot& slot, const Bestiary& bestiary, const FaultCase& c, bool undisturbed);
    // Returns whether the slot goes on with an undisturbed save.
    bool Check(Slot& slot, const Bestiary& bestiary, const FaultCase& c, int status, Tally& tally,
               std::size_t& failures);

    TempDir m_dir;
    SavePath m_path;
    std::string m_root;
    std::vector<std::string> m_baseEnvironment;
};

} // namespace velmar::test
