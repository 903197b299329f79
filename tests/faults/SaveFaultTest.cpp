// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Real saves of a bestiary, each in its own process, with writes, syncs,
// closes and renames made to fail, or the process killed, at chosen points.
// A save that reports an error must leave exactly the old file; a killed one
// leaves the old file or the complete new one; nothing else is ever found.

#include "SaveRig.h"

#include "bestiary/BestiaryFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace velmar {
namespace {

using test::Bestiary;
using test::Expect;
using test::FaultCase;
using test::Fires;
using test::Message;
using test::SavePath;
using test::SaveRig;
using test::Tally;

// One record of 16 lines; number varies the stat lines.
Lines Record(const Bytes& name, int number) {
    const std::string n = std::to_string(number);
    return {name,
            "",
            std::to_string(number % 12 + 1) + "+" + std::to_string(number % 8),
            n + "/" + std::to_string(number % 7),
            std::to_string(number % 9 + 2),
            std::to_string(number % 37),
            "B",
            "Zv\xED\xF8\x65 " + n, // Zvíře
            std::to_string(number % 20),
            "\xE8\xE1st " + n, // část
            std::to_string(number % 5),
            "Zl\xE9 \x9Atv\xE1n\xED",                  // Zlé štvání
            "kapsa st\xF8\xED\x62r\xF2\xE1k\xF9 " + n, // kapsa stříbrňáků
            std::to_string(number * 10),
            "",
            "oh\xF2ov\xFD dech, kouzlo " + n};
}

Bytes Join(const std::vector<Lines>& records) {
    Lines lines;
    for (const Lines& record : records)
        lines.insert(lines.end(), record.begin(), record.end());
    return JoinLines(lines);
}

// A few records: a buffered writer would hand all of it to the system in its
// final flush, so every byte is a place where the write can fail.
const Bestiary& SmallBestiary() {
    const Bytes skret = "Sk\xF8\x65t"; // Skřet
    static const Bestiary bestiary{"small", Join({Record("Goblin", 1), Record(skret, 2)}),
                                   Join({Record("Goblin", 3), Record("Orc", 4), Record(skret, 5)})};
    return bestiary;
}

// Several hundred kilobytes; the old file is the larger, so that a writer
// that only overwrote would leave a tail of it behind.
const Bestiary& LargeBestiary() {
    static const Bestiary bestiary = [] {
        std::vector<Lines> oldRecords;
        std::vector<Lines> newRecords;
        for (int i = 0; i < 2200; ++i)
            oldRecords.push_back(Record("Tvor " + std::to_string(10000 + i), i));
        for (int i = 0; i < 2000; ++i)
            newRecords.push_back(Record("Tvor " + std::to_string(10000 + i), i + 1));
        return Bestiary{"large", Join(oldRecords), Join(newRecords)};
    }();
    return bestiary;
}

// The first two and last two bytes, the first byte of every step (where
// buffers and pages begin), and a fixed sample of others.
std::vector<std::size_t> SpreadOffsets(std::size_t size, std::size_t step, std::size_t randoms) {
    std::set<std::size_t> offsets = {0, 1, size - 2, size - 1};
    for (std::size_t at = step; at < size; at += step)
        offsets.insert(at);
    std::mt19937 random(20240613);
    std::uniform_int_distribution<std::size_t> pick(0, size - 1);
    for (std::size_t i = 0; i < randoms; ++i)
        offsets.insert(pick(random));
    return {offsets.begin(), offsets.end()};
}

std::vector<std::size_t> EveryOffset(std::size_t size) {
    std::vector<std::size_t> offsets;
    for (std::size_t at = 0; at < size; ++at)
        offsets.push_back(at);
    return offsets;
}

enum class WriteEnd { Failed, Short };

FaultCase WriteFault(std::size_t at, const std::string& error, WriteEnd end) {
    const std::string where = std::to_string(at);
    return {end == WriteEnd::Short ? "a short write up to byte " + where + ", then " + error
                                   : "the write of byte " + where + " fails with " + error,
            {{"FAULT_WRITE_AFTER", where},
             {"FAULT_ERRNO", error},
             {"FAULT_SHORT", end == WriteEnd::Short ? "1" : "0"}}};
}

// How many runs an offset gets: Full fails the write there with ENOSPC and
// with EIO, and stops it short before failing (the two errnos by turns);
// Light gives each offset one of these four faults, in turn.
enum class Sweep { Full, Light };

// Failing writes at the given offsets, and a save untouched by a fault just
// past the last byte.
std::vector<FaultCase> FailingWrites(const std::vector<std::size_t>& offsets, std::size_t size,
                                     Sweep sweep) {
    const std::string errors[] = {"ENOSPC", "EIO"};
    std::vector<FaultCase> cases;
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        const std::size_t at = offsets[i];
        // A short write needs at least one byte to get through.
        const bool canBeShort = at > 0;
        if (sweep == Sweep::Full) {
            for (const std::string& error : errors)
                cases.push_back(WriteFault(at, error, WriteEnd::Failed));
            if (canBeShort)
                cases.push_back(WriteFault(at, errors[i % 2], WriteEnd::Short));
        } else {
            const bool isShort = canBeShort && i % 2 == 1;
            cases.push_back(
                WriteFault(at, errors[(i / 2) % 2], isShort ? WriteEnd::Short : WriteEnd::Failed));
        }
    }
    FaultCase past = WriteFault(size, "EIO", WriteEnd::Failed);
    past.label = "a fault just past the last byte";
    past.expect = Expect::Saved;
    past.message = Message::None;
    past.fires = Fires::MayNot;
    cases.push_back(past);
    return cases;
}

// Writes that stop short once, or are interrupted once, and then go on.
std::vector<FaultCase> PassingOddWrites(const std::vector<std::size_t>& offsets) {
    std::vector<FaultCase> cases;
    for (std::size_t at : offsets) {
        const std::string where = std::to_string(at);
        if (at > 0)
            cases.push_back({"one short write up to byte " + where,
                             {{"FAULT_WRITE_AFTER", where}, {"FAULT_SHORT", "2"}},
                             Expect::Saved,
                             Message::None});
        cases.push_back(
            {"an interrupted write of byte " + where,
             {{"FAULT_WRITE_AFTER", where}, {"FAULT_ERRNO", "EINTR"}, {"FAULT_ONCE", "1"}},
             Expect::Saved,
             Message::None});
    }
    return cases;
}

std::vector<FaultCase> KillsWhileWriting(const std::vector<std::size_t>& offsets) {
    std::vector<FaultCase> cases;
    for (std::size_t at : offsets)
        cases.push_back({"killed before byte " + std::to_string(at),
                         {{"FAULT_KILL_AFTER", std::to_string(at)}},
                         Expect::KilledWithOld,
                         Message::None});
    return cases;
}

// The calls of a save in their order: the temporary file is opened, synced
// and closed, renamed over the target, and the directory is opened, synced and
// closed.
std::vector<FaultCase> KillsAtCalls() {
    return {
        {"killed at creating the temporary file",
         {{"FAULT_KILL_AT", "open:1"}},
         Expect::KilledWithOld,
         Message::None},
        {"killed at syncing the temporary file",
         {{"FAULT_KILL_AT", "fsync:1"}},
         Expect::KilledWithOld,
         Message::None},
        {"killed at closing the temporary file",
         {{"FAULT_KILL_AT", "close:1"}},
         Expect::KilledWithOld,
         Message::None},
        {"killed at the rename",
         {{"FAULT_KILL_AT", "rename:1"}},
         Expect::KilledWithOld,
         Message::None},
        {"killed at opening the directory",
         {{"FAULT_KILL_AT", "open:2"}},
         Expect::KilledWithNew,
         Message::None},
        {"killed at syncing the directory",
         {{"FAULT_KILL_AT", "fsync:2"}},
         Expect::KilledWithNew,
         Message::None},
        {"killed at closing the directory",
         {{"FAULT_KILL_AT", "close:2"}},
         Expect::KilledWithNew,
         Message::None},
    };
}

// Each call of the save failing in turn, with the errnos it may meet; and the
// write failing whole and after a short write, as in the sweeps above.
std::vector<FaultCase> FailingCalls(std::size_t size) {
    std::vector<FaultCase> cases = {WriteFault(0, "ENOSPC", WriteEnd::Failed),
                                    WriteFault(size / 2, "EIO", WriteEnd::Failed),
                                    WriteFault(size / 2, "ENOSPC", WriteEnd::Short),
                                    WriteFault(size - 1, "EDQUOT", WriteEnd::Short)};
    // Where no temporary file can be made, the file is written in place.
    for (const char* error : {"ENOSPC", "EIO", "EDQUOT", "EACCES", "EROFS"})
        cases.push_back({std::string("creating the temporary file fails with ") + error,
                         {{"FAULT_OPEN", "1"}, {"FAULT_ERRNO", error}},
                         Expect::Saved,
                         Message::None});
    for (const char* error : {"EIO", "ENOSPC", "EDQUOT"}) {
        const std::string why = std::string(" fails with ") + error;
        cases.push_back(
            {"syncing the temporary file" + why, {{"FAULT_FSYNC", "1"}, {"FAULT_ERRNO", error}}});
        cases.push_back(
            {"closing the temporary file" + why, {{"FAULT_CLOSE", "1"}, {"FAULT_ERRNO", error}}});
    }
    for (const char* error : {"EIO", "ENOSPC", "EXDEV", "EACCES", "EROFS"})
        cases.push_back({std::string("the rename fails with ") + error,
                         {{"FAULT_RENAME", "1"}, {"FAULT_ERRNO", error}},
                         Expect::Refused,
                         Message::CreateError});
    return cases;
}

// Once the rename has happened the new content is in place whatever follows.
// A directory sync that fails for want of support is no failure; one that
// fails with EIO is still reported, the save having taken effect all the same.
std::vector<FaultCase> FailingCallsAfterTheRename() {
    return {
        {"syncing the directory fails with EIO",
         {{"FAULT_FSYNC", "2"}, {"FAULT_ERRNO", "EIO"}},
         Expect::ReportedAfterSave,
         Message::WriteError},
        {"the directory cannot be synced (EINVAL)",
         {{"FAULT_FSYNC", "2"}, {"FAULT_ERRNO", "EINVAL"}},
         Expect::Saved,
         Message::None},
        {"the directory cannot be opened",
         {{"FAULT_OPEN", "2"}, {"FAULT_ERRNO", "EACCES"}},
         Expect::Saved,
         Message::None},
        {"closing the directory fails",
         {{"FAULT_CLOSE", "2"}, {"FAULT_ERRNO", "EIO"}},
         Expect::Saved,
         Message::None},
    };
}

void Print(const char* what, const Tally& tally) {
    std::printf("[  faults  ] %s: %zu runs, %zu faults injected", what, tally.runs, tally.injected);
    if (tally.killed > 0)
        std::printf(", %zu killed, %zu temporary files left by them", tally.killed,
                    tally.tempFilesLeft);
    std::printf("\n");
    std::fflush(stdout);
}

Tally operator+(Tally a, const Tally& b) {
    a.runs += b.runs;
    a.injected += b.injected;
    a.killed += b.killed;
    a.tempFilesLeft += b.tempFilesLeft;
    return a;
}

TEST(SaveFaults, AWriteFailingAtAnyByteOfASmallBestiaryKeepsTheOldFile) {
    SaveRig rig;
    const Bestiary& small = SmallBestiary();
    ASSERT_LT(small.newBytes.size(), std::size_t{16 * 1024});
    ASSERT_NE(small.oldBytes, small.newBytes);
    Print("small file, failing writes",
          rig.Run(small, FailingWrites(EveryOffset(small.newBytes.size()), small.newBytes.size(),
                                       Sweep::Full)));
}

TEST(SaveFaults, AWriteFailingAnywhereInALargeBestiaryKeepsTheOldFile) {
    SaveRig rig;
    const Bestiary& large = LargeBestiary();
    ASSERT_GT(large.newBytes.size(), std::size_t{200 * 1024});
    const std::size_t size = large.newBytes.size();
    Print("large file, failing writes",
          rig.Run(large, FailingWrites(SpreadOffsets(size, 4096, 150), size, Sweep::Light)));
}

TEST(SaveFaults, ShortAndInterruptedWritesStillSaveEverything) {
    SaveRig rig;
    const Bestiary& small = SmallBestiary();
    const Bestiary& large = LargeBestiary();
    const Tally tally =
        rig.Run(small, PassingOddWrites(SpreadOffsets(small.newBytes.size(), 64, 20))) +
        rig.Run(large, PassingOddWrites(SpreadOffsets(large.newBytes.size(), 65536, 10)));
    Print("short and interrupted writes", tally);
}

TEST(SaveFaults, AFailingCreateSyncCloseOrRenameKeepsTheOldFile) {
    SaveRig rig;
    const Bestiary& small = SmallBestiary();
    const Bestiary& large = LargeBestiary();
    const Tally tally = rig.Run(small, FailingCalls(small.newBytes.size())) +
                        rig.Run(large, FailingCalls(large.newBytes.size()));
    Print("failing create, sync, close and rename", tally);
}

TEST(SaveFaults, AFailureAfterTheRenameLeavesTheNewFile) {
    SaveRig rig;
    const Tally tally = rig.Run(SmallBestiary(), FailingCallsAfterTheRename()) +
                        rig.Run(LargeBestiary(), FailingCallsAfterTheRename());
    Print("failures after the rename", tally);
}

TEST(SaveFaults, AKilledSaveLeavesTheOldOrTheNewFileAndTheNextSaveGoesOn) {
    SaveRig rig;
    const Bestiary& small = SmallBestiary();
    const Bestiary& large = LargeBestiary();
    std::vector<FaultCase> smallCases =
        KillsWhileWriting(SpreadOffsets(small.newBytes.size(), 64, 20));
    std::vector<FaultCase> largeCases =
        KillsWhileWriting(SpreadOffsets(large.newBytes.size(), 65536, 20));
    for (const FaultCase& c : KillsAtCalls()) {
        smallCases.push_back(c);
        largeCases.push_back(c);
    }
    Print("killed saves", rig.Run(small, smallCases) + rig.Run(large, largeCases));
}

// The in-place path, taken here because the target has a second hard link.
// The copy of the old content is written first (its bytes count first in the
// library's byte offsets), then the new content over the file.
std::vector<FaultCase> InPlaceWrites(const Bestiary& bestiary,
                                     const std::vector<std::size_t>& offsets) {
    const std::size_t oldSize = bestiary.oldBytes.size();
    std::vector<FaultCase> cases;
    for (const std::size_t at : offsets) {
        for (const char* error : {"ENOSPC", "EIO"}) {
            const std::string where = std::to_string(at);
            // One failing write: the old bytes are written back.
            cases.push_back({"in place, the write of byte " + where + " fails once with " + error,
                             {{"FAULT_WRITE_AFTER", std::to_string(oldSize + at)},
                              {"FAULT_ERRNO", error},
                              {"FAULT_ONCE", "1"}},
                             Expect::Refused,
                             Message::WriteError});
            // The disk keeps failing: the copy keeps the old content.
            cases.push_back(
                {"in place, every write from byte " + where + " fails with " + error,
                 {{"FAULT_WRITE_AFTER", std::to_string(oldSize + at)}, {"FAULT_ERRNO", error}},
                 Expect::RestoreFailed,
                 Message::None});
        }
    }
    // Failing to write the copy overwrites nothing.
    for (const std::size_t at : {std::size_t{0}, oldSize / 2, oldSize - 1})
        cases.push_back({"in place, the copy's byte " + std::to_string(at) + " fails",
                         {{"FAULT_WRITE_AFTER", std::to_string(at)}, {"FAULT_ERRNO", "ENOSPC"}},
                         Expect::Refused,
                         Message::WriteError});
    return cases;
}

// The calls of an in-place save in their order: the copy is opened, synced
// and closed and the directory synced; the space is reserved, the file
// written, cut to length (ftruncate) and synced; the copy is removed.
std::vector<FaultCase> InPlaceCalls() {
    return {
        {"in place, reserving the space fails (ENOSPC)",
         {{"FAULT_FALLOCATE", "1"}, {"FAULT_ERRNO", "ENOSPC"}},
         Expect::Refused,
         Message::WriteError},
        {"in place, the file system cannot reserve space",
         {{"FAULT_FALLOCATE", "1"}, {"FAULT_ERRNO", "EOPNOTSUPP"}},
         Expect::Saved,
         Message::None},
        {"in place, cutting to length fails",
         {{"FAULT_FTRUNCATE", "1"}, {"FAULT_ERRNO", "EIO"}},
         Expect::Refused,
         Message::WriteError},
        {"in place, syncing the copy fails",
         {{"FAULT_FSYNC", "1"}, {"FAULT_ERRNO", "EIO"}},
         Expect::Refused,
         Message::WriteError},
        {"in place, syncing the directory after the copy fails",
         {{"FAULT_FSYNC", "2"}, {"FAULT_ERRNO", "EIO"}},
         Expect::Refused,
         Message::WriteError},
        {"in place, syncing the file fails",
         {{"FAULT_FSYNC", "3"}, {"FAULT_ERRNO", "EIO"}},
         Expect::Refused,
         Message::WriteError},
        {"in place, killed at reserving the space",
         {{"FAULT_KILL_AT", "fallocate:1"}},
         Expect::KilledInPlace,
         Message::None},
        {"in place, killed at cutting to length",
         {{"FAULT_KILL_AT", "ftruncate:1"}},
         Expect::KilledInPlace,
         Message::None},
        {"in place, killed at syncing the file",
         {{"FAULT_KILL_AT", "fsync:3"}},
         Expect::KilledInPlace,
         Message::None},
    };
}

std::vector<FaultCase> InPlaceKills(const Bestiary& bestiary,
                                    const std::vector<std::size_t>& offsets) {
    std::vector<FaultCase> cases;
    for (const std::size_t at : offsets)
        cases.push_back({"in place, killed before byte " + std::to_string(at),
                         {{"FAULT_KILL_AFTER", std::to_string(at)}},
                         Expect::KilledInPlace,
                         Message::None});
    (void)bestiary;
    return cases;
}

TEST(SaveFaults, AnInPlaceWriteFailingAtAnyByteKeepsTheOldContent) {
    SaveRig rig(SavePath::InPlace);
    const Bestiary& small = SmallBestiary();
    const Bestiary& large = LargeBestiary();
    const Tally tally =
        rig.Run(small, InPlaceWrites(small, EveryOffset(small.newBytes.size()))) +
        rig.Run(large, InPlaceWrites(large, SpreadOffsets(large.newBytes.size(), 65536, 20)));
    Print("in place, failing writes", tally);
}

TEST(SaveFaults, AnInPlaceSaveSurvivesFailingCallsAndKills) {
    SaveRig rig(SavePath::InPlace);
    const Bestiary& small = SmallBestiary();
    const Bestiary& large = LargeBestiary();
    std::vector<FaultCase> smallCases = InPlaceCalls();
    std::vector<FaultCase> largeCases = InPlaceCalls();
    const std::size_t smallAll = small.oldBytes.size() + small.newBytes.size();
    const std::size_t largeAll = large.oldBytes.size() + large.newBytes.size();
    for (const FaultCase& c : InPlaceKills(small, SpreadOffsets(smallAll, 512, 20)))
        smallCases.push_back(c);
    for (const FaultCase& c : InPlaceKills(large, SpreadOffsets(largeAll, 131072, 10)))
        largeCases.push_back(c);
    Print("in place, failing calls and kills",
          rig.Run(small, smallCases) + rig.Run(large, largeCases));
}

class TotalPrinter : public ::testing::Environment {
public:
    void TearDown() override {
        std::printf("[  faults  ] faults injected in all: %zu\n", SaveRig::TotalInjected());
    }
};

const auto* const g_totalPrinter = ::testing::AddGlobalTestEnvironment(new TotalPrinter);

} // namespace
} // namespace velmar
