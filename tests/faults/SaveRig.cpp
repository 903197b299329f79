// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SaveRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <csignal>
#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs a save driver as child processes, several at a time, with faults injected through a
// preloaded library, and judges each child by its exit status, its output and the files it leaves.
// Run gives every slot a case; Start lays out the slot's directory and spawns the driver; Run then
// reaps children in whatever order they end and hands each status to Check. Where a child may
// leave a file behind, Check asks for a second, undisturbed save over the same directory before
// the slot takes its next case. Slots share no paths except the new content, which the children
// get as an argument.
extern char** environ;

namespace velmar::test {

namespace fs = std::filesystem;

namespace {

constexpr char TargetName[] = "orci.bst";
// Enough detail to find a fault; the rest of a flood is only counted.
constexpr std::size_t MaxReportedFailures = 20;

// Sums over all runs in this process, whereas a Tally starts afresh with each Run. Only Check adds
// to it, in the parent process.
std::size_t g_totalInjected = 0;

// The whole file, or nothing when it cannot be read.
Bytes ReadFile(const std::string& path) {
    // An unreadable file and an empty one look alike to callers, so Check takes a missing fault
    // log to mean that no fault fired.
    return TryReadBytes(path).value_or(Bytes());
}

// The first range is cut to the shorter length because this form of std::mismatch does not look
// for the end of the second. With 5 and 3 bytes that agree throughout the first 3, the result is
// 3.
std::size_t CommonPrefix(const Bytes& a, const Bytes& b) {
    return static_cast<std::size_t>(
        std::mismatch(a.begin(),
                      a.begin() + static_cast<std::ptrdiff_t>(std::min(a.size(), b.size())),
                      b.begin())
            .first -
        a.begin());
}

enum class Content { Old, New, Other };

struct FoundContent {
    Content kind;
    std::string text; // for the failure messages
};

// The old content is compared first, so a bestiary needs two different contents: if they were
// equal, a case that wants the new one would fail.
FoundContent ContentOf(const std::string& path, const Bestiary& bestiary) {
    std::error_code error;
    // Tested apart from reading, since ReadFile gives empty bytes for a missing file too.
    // symlink_status does not follow links, so a dangling link counts as present.
    if (!fs::exists(fs::symlink_status(path, error)))
        return {Content::Other, "is missing"};
    const Bytes got = ReadFile(path);
    if (got == bestiary.oldBytes)
        return {Content::Old, "holds the old content"};
    if (got == bestiary.newBytes)
        return {Content::New, "holds the new content"};
    std::ostringstream text;
    text << "holds " << got.size() << " bytes, neither the old content ("
         << bestiary.oldBytes.size() << " bytes, the first " << CommonPrefix(got, bestiary.oldBytes)
         << " alike) nor the new one (" << bestiary.newBytes.size() << " bytes, the first "
         << CommonPrefix(got, bestiary.newBytes) << " alike)";
    return {Content::Other, text.str()};
}

std::string DescribeStatus(int status) {
    if (WIFEXITED(status))
        return "exit " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return std::string("signal ") + strsignal(WTERMSIG(status));
    return "status " + std::to_string(status);
}

// Ignores case, so "A.BST" matches as well. The lambda takes unsigned char because std::tolower is
// undefined for negative values other than EOF.
bool EndsWithBst(const std::string& name) {
    if (name.size() < 4)
        return false;
    std::string tail = name.substr(name.size() - 4);
    std::transform(tail.begin(), tail.end(), tail.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return tail == ".bst";
}

// Strips only line ends. A trailing space stays and makes a comparison with the expected message
// fail.
std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

std::string Joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : "; ") + part;
    return text;
}

// The processors this process may run on, which a test runner may have
// narrowed down.
std::size_t UsableProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    // The fallback may return 0 when the number is unknown; the clamp in Run raises that to 2.
    if (::sched_getaffinity(0, sizeof set, &set) != 0)
        return std::thread::hardware_concurrency();
    return static_cast<std::size_t>(CPU_COUNT(&set));
}

bool IsKill(Expect expect) {
    return expect == Expect::KilledWithOld || expect == Expect::KilledWithNew ||
           expect == Expect::KilledInPlace;
}

// Whether the process may leave a file beside the target.
bool MayLeaveAFile(Expect expect) {
    // Check uses this answer twice: to accept a file beside the target, and to ask for the
    // undisturbed save that has to remove it.
    return IsKill(expect) || expect == Expect::RestoreFailed;
}

bool IsOldContentCopy(const std::string& name) {
    // The prefix is a dot and TargetName spelled out, so the two must change together.
    // ".orci.bst.velmar-7.old" matches.
    return name.rfind(".orci.bst.velmar-", 0) == 0 && name.size() > 4 &&
           name.substr(name.size() - 4) == ".old";
}

} // namespace

// One lane of work, used for many cases in turn. Run sets the paths once; the other fields follow
// the current child. The log and output files lie beside the directory, not in it, so that its
// listing shows only what the saves put there.
struct SaveRig::Slot {
    std::string dir;
    std::string target;
    std::string log;
    std::string out;
    std::string err;
    pid_t pid = -1;
    std::size_t caseIndex = 0;
    bool undisturbed = false;
    std::set<std::string> leftovers;
};

SaveRig::SaveRig(SavePath path) : m_path(path) {
    // The library compares paths as given, so the rig names everything by
    // its resolved path.
    m_root = fs::canonical(m_dir.path()).string();
    // Fault settings and preloads inherited from the caller are dropped, so an undisturbed save
    // really has none and a faulted one has only those of its case. The copy is taken once; later
    // changes to the environment do not reach the children.
    for (char** variable = environ; *variable; ++variable) {
        const std::string entry = *variable;
        if (entry.rfind("FAULT_", 0) != 0 && entry.rfind("LD_PRELOAD=", 0) != 0)
            m_baseEnvironment.push_back(entry);
    }
}

SaveRig::~SaveRig() = default;

std::size_t SaveRig::TotalInjected() {
    return g_totalInjected;
}

// Spawns one child for the slot and returns without waiting. The slot must have no child running,
// because its pid is overwritten. A faulted run starts from a fresh directory; an undisturbed one
// keeps the directory just as the previous child left it, which is the point of that run.
void SaveRig::Start(Slot& slot, const Bestiary& bestiary, const FaultCase& c, bool undisturbed) {
    slot.undisturbed = undisturbed;
    std::string asanOptions;
    std::vector<std::string> environment;
    for (const std::string& entry : m_baseEnvironment) {
        // Held back and added once at the end, since two entries of the same name would leave it
        // open which one counts. An inherited "a=1" becomes "a=1:verify_asan_link_order=0" in a
        // faulted run.
        if (entry.rfind("ASAN_OPTIONS=", 0) == 0)
            asanOptions = entry.substr(std::strlen("ASAN_OPTIONS="));
        else
            environment.push_back(entry);
    }
    const auto addAsanOption = [&](const char* option) {
        asanOptions += (asanOptions.empty() ? "" : ":") + std::string(option);
    };

    if (!undisturbed) {
        fs::remove_all(slot.dir);
        fs::create_directory(slot.dir);
        WriteBytes(slot.target, bestiary.oldBytes);
        // The link lies outside the directory, so remove_all does not reach it, and
        // create_hard_link would throw if the last case's link were still there. Check later
        // compares both names: a save that put a new file in place of the target would leave the
        // link with the old bytes.
        if (m_path == SavePath::InPlace) {
            fs::remove(slot.dir + ".link");
            fs::create_hard_link(slot.target, slot.dir + ".link");
        }
        // A log kept from the slot's previous case would make this fault look as if it had fired.
        fs::remove(slot.log);
        slot.leftovers.clear();

        // The sanitizer runtime wants to come first; here the fault library
        // does, and only hands calls on.
        addAsanOption("verify_asan_link_order=0");
        environment.push_back(std::string("LD_PRELOAD=") + FAULT_LIBRARY);
        environment.push_back("FAULT_DIR=" + slot.dir);
        environment.push_back("FAULT_LOG=" + slot.log);
        for (const auto& [name, value] : c.faults)
            environment.push_back(name + "=" + value);
    }
    if (!asanOptions.empty())
        environment.push_back("ASAN_OPTIONS=" + asanOptions);

    // These pointers lead into the strings of environment, so nothing may be added to it from here
    // on: growing the vector could move the strings. The list must end with a null pointer.
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string driver = FAULT_DRIVER;
    std::string target = slot.target;
    std::string content = m_root + "/" + bestiary.name + ".content";
    char* argv[] = {driver.data(), target.data(), content.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Truncating drops what the slot's previous child printed, which Check would otherwise read as
    // this one's. Standard error goes to its own file because standard output is compared word for
    // word.
    posix_spawn_file_actions_addopen(&actions, 1, slot.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, slot.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    const int result = posix_spawn(&slot.pid, driver.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number instead of setting errno, hence strerror on result.
    if (result != 0)
        throw std::runtime_error("cannot start the save driver: " +
                                 std::string(std::strerror(result)));
}

// Judges a child that has already been reaped, and must run before the slot is started again, as
// Start replaces the files read here. All problems of a run are collected into one failure.
// Returns true when the slot needs an undisturbed save next.
bool SaveRig::Check(Slot& slot, const Bestiary& bestiary, const FaultCase& c, int status,
                    Tally& tally, std::size_t& failures) {
    std::vector<std::string> problems;
    const std::string printed = Trimmed(ReadFile(slot.out));
    const FoundContent content = ContentOf(slot.target, bestiary);
    std::set<std::string> others = TempDir::EntriesOf(slot.dir);
    others.erase(TargetName);

    if (slot.undisturbed) {
        // The save after a killed one, with nothing injected.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !printed.empty())
            problems.push_back(DescribeStatus(status) + " printing \"" + printed + "\"");
        if (content.kind != Content::New)
            problems.push_back("the file " + content.text);
        // The killed save's process is gone, so this save removes what it left.
        if (!others.empty())
            problems.push_back("the directory still holds " + std::to_string(others.size()) +
                               " other entries, \"" + *others.begin() + "\" among them");
    } else {
        ++tally.runs;
        const bool fired = !ReadFile(slot.log).empty();
        if (fired) {
            ++tally.injected;
            ++g_totalInjected;
        } else if (c.fires == Fires::Must) {
            problems.push_back("the fault never fired");
        }

        // Stays empty for any other message kind, and the driver must then exit with 3 and print
        // nothing.
        std::string wantedText;
        if (c.message == Message::WriteError)
            wantedText = "Stream write error";
        else if (c.message == Message::CreateError)
            wantedText = "Cannot create file " + slot.target;

        switch (c.expect) {
        case Expect::Saved:
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !printed.empty())
                problems.push_back(DescribeStatus(status) + " printing \"" + printed +
                                   "\", not a save");
            break;
        // These two look the same from outside; the content check further down tells them apart,
        // wanting the old content for Refused and the new for ReportedAfterSave.
        case Expect::Refused:
        case Expect::ReportedAfterSave:
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 3 || printed != wantedText)
                problems.push_back(DescribeStatus(status) + " printing \"" + printed +
                                   "\", not \"" + wantedText + "\"");
            break;
        case Expect::KilledWithOld:
        case Expect::KilledWithNew:
        case Expect::KilledInPlace:
            if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL)
                problems.push_back(DescribeStatus(status) + ", not killed");
            break;
        // Only the text up to the directory is compared; the name of the copy after it is left
        // open.
        case Expect::RestoreFailed: {
            const std::string prefix = "Stream write error; the old content of " + slot.target +
                                       " is kept in " + slot.dir + "/";
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 3 || printed.rfind(prefix, 0) != 0)
                problems.push_back(DescribeStatus(status) + " printing \"" + printed +
                                   "\", not \"" + prefix + "...\"");
            break;
        }
        }

        if (c.expect == Expect::KilledInPlace || c.expect == Expect::RestoreFailed) {
            // Whatever the file holds, the old content is whole somewhere.
            const bool copyHoldsOld =
                std::any_of(others.begin(), others.end(), [&](const std::string& name) {
                    return IsOldContentCopy(name) &&
                           ReadFile(slot.dir + "/" + name) == bestiary.oldBytes;
                });
            // A kill during a write in place may hit before, during or after it. Old content
            // passes, a half-written file passes only with a whole copy beside it, and complete
            // new content passes without one. After a failed restore, new content does not excuse
            // a missing copy.
            if (content.kind != Content::Old && !copyHoldsOld &&
                !(c.expect == Expect::KilledInPlace && content.kind == Content::New))
                problems.push_back("the file " + content.text +
                                   " and no copy holds the old content");
        } else {
            const bool wantsNew = c.expect == Expect::Saved ||
                                  c.expect == Expect::ReportedAfterSave ||
                                  c.expect == Expect::KilledWithNew;
            if (content.kind == Content::Other)
                problems.push_back("the file " + content.text);
            else if ((content.kind == Content::New) != wantsNew)
                problems.push_back("the file " + content.text + ", not the " +
                                   (wantsNew ? "new" : "old") + " one");
        }
        // Written in place, the file keeps its other name.
        if (m_path == SavePath::InPlace && ReadFile(slot.dir + ".link") != ReadFile(slot.target))
            problems.push_back("the second hard link no longer shares the file");

        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            ++tally.killed;
        if (MayLeaveAFile(c.expect)) {
            // A killed process cannot clean up; what it leaves must stay out
            // of the file list.
            for (const std::string& name : others)
                if (name.empty() || name[0] != '.' || EndsWithBst(name))
                    problems.push_back("left \"" + name + "\", which the file list would show");
            // One file is the most a single save may leave, even when killed.
            if (others.size() > 1)
                problems.push_back("left " + std::to_string(others.size()) + " files");
            tally.tempFilesLeft += others.size();
            slot.leftovers = others;
        } else if (!others.empty()) {
            problems.push_back("left \"" + *others.begin() + "\"" +
                               (others.size() > 1 ? " and more" : ""));
        }
    }

    // The count goes up only for runs with problems, once per run however many there are. The 20th
    // is still reported in full, the 21st only counted.
    if (!problems.empty() && ++failures <= MaxReportedFailures) {
        const std::string errors = Trimmed(ReadFile(slot.err));
        ADD_FAILURE() << bestiary.name << ", " << c.label
                      << (slot.undisturbed ? ", the undisturbed save after it" : "") << ": "
                      << Joined(problems) << (errors.empty() ? "" : "\nstandard error: " + errors);
    }
    // Does not depend on the problems found, so the second save follows a failed check too. After
    // an undisturbed run it is false, which limits a case to two runs.
    return !slot.undisturbed && MayLeaveAFile(c.expect);
}

// Returns once every case has been run and checked. It waits for any child of the process, so
// nothing else in the process should have children of its own to wait for meanwhile. With no cases
// there are no slots, and the tally comes back as it started.
Tally SaveRig::Run(const Bestiary& bestiary, const std::vector<FaultCase>& cases) {
    WriteBytes(m_root + "/" + bestiary.name + ".content", bestiary.newBytes);
    // One processor still gives 2 jobs and 64 give 8; three cases never use more than 3 slots.
    const std::size_t jobs = std::clamp<std::size_t>(UsableProcessors(), 2, 8);
    std::vector<Slot> slots(std::min(jobs, cases.size()));
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const std::string stem = m_root + "/" + std::to_string(i);
        slots[i].dir = stem + ".dir";
        slots[i].target = slots[i].dir + "/" + TargetName;
        slots[i].log = stem + ".log";
        slots[i].out = stem + ".out";
        slots[i].err = stem + ".err";
    }

    Tally tally;
    std::size_t failures = 0;
    std::size_t next = 0;
    std::size_t running = 0;
    for (Slot& slot : slots) {
        slot.caseIndex = next++;
        Start(slot, bestiary, cases[slot.caseIndex], false);
        ++running;
    }
    while (running > 0) {
        int status = 0;
        const pid_t pid = ::waitpid(-1, &status, 0);
        if (pid < 0) {
            if (errno == EINTR)
                continue;
            throw std::runtime_error("waitpid: " + std::string(std::strerror(errno)));
        }
        const auto slot =
            std::find_if(slots.begin(), slots.end(), [pid](const Slot& s) { return s.pid == pid; });
        if (slot == slots.end())
            continue;
        // Cleared because the system may give the same number to a later child, which must not
        // match this slot.
        slot->pid = -1;
        // The undisturbed save has to use the same slot, since it works on the files left there.
        // The running count changes only when a slot finds no more work, so the loop ends after
        // the last child is checked.
        if (Check(*slot, bestiary, cases[slot->caseIndex], status, tally, failures)) {
            Start(*slot, bestiary, cases[slot->caseIndex], true);
        } else if (next < cases.size()) {
            slot->caseIndex = next++;
            Start(*slot, bestiary, cases[slot->caseIndex], false);
        } else {
            --running;
        }
    }
    // With 25 failed runs, 20 are described above and this reports the other 5.
    if (failures > MaxReportedFailures)
        ADD_FAILURE() << bestiary.name << ": " << failures - MaxReportedFailures
                      << " more runs went wrong";
    return tally;
}

} // namespace velmar::test
