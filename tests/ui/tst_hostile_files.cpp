// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Damaged and hostile bestiary files taken through the real windows: the
// browser, the combat panel and the editor show each file's content or its
// error box, never hang or crash, keep their memory bounded and change no
// file by reading it.

#include "GuiTestSupport.h"

#include "bestiary/CreatureRecord.h"
#include "bestiary/Editing.h"

#include "core/RandomSource.h"
#include "core/TextLimits.h"
#include "ui/CombatPanel.h"
#include "ui/Forms.h"
#include "ui/TDR.h"
#include "ui/Tnova.h"
#include "ui/controls/CheckBox.h"
#include "ui/controls/Codec.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/FileList.h"
#include "ui/controls/Fonts.h"
#include "ui/controls/Label.h"
#include "ui/controls/Memo.h"
#include "ui/controls/SpinEdit.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QtTest/QtTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace velmar;

namespace {

using Strings = std::vector<std::string>;

constexpr qint64 MiB = 1024 * 1024;
// A record's line count, as the data tables count lines.
constexpr int RecordLines = static_cast<int>(CreatureRecordLines);
constexpr qint64 GiB = 1024 * MiB;

// Sorted after every hostile file; it must still work after each of them.
const QString GoodFile = QStringLiteral("zzz.bst");

// A row still running after the first limit counts as hung and fails at the
// end of its current step; a call that does not return within the second
// limit ends the process.
constexpr qint64 HangLimitMs = 60 * 1000;
constexpr auto BlockedLimit = std::chrono::seconds(120);

// Growth of memory and of bytes read that a row may cause, far above what a
// sound reading of any file here needs and far below what reading the sparse
// file or keeping millions of lines would take.
constexpr qint64 MemoryGrowthLimit = GiB;
constexpr qint64 ReadLimit = GiB;
// Beyond this the row is stopped at once, before it exhausts the machine.
constexpr qint64 MemoryKillLimit = 2 * GiB;

Strings Creature(const std::string& name, const std::string& vitality = "2+1",
                 const std::string& resilience = "8", const std::string& field = "pole") {
    return velmar::test::RecordBuilder(name)
        .texts(
            {"10 " + field, "8", "B", field, "12", "5", "3", "1", "nic", "7", "kousnuti " + field})
        .vitality(vitality)
        .resilience(resilience)
        .strings();
}

Strings Join(std::initializer_list<Strings> records) {
    Strings lines;
    for (const auto& r : records)
        lines.insert(lines.end(), r.begin(), r.end());
    return lines;
}

// The numbered lines "radek 1" ... of a file with n lines.
Strings Numbered(int n) {
    Strings lines;
    for (int i = 1; i <= n; ++i)
        lines.push_back("radek " + std::to_string(i));
    return lines;
}

QByteArray FileBytes(const Strings& lines, const char* lineEnd = "\r\n") {
    QByteArray out;
    for (const auto& line : lines) {
        out.append(line.data(), static_cast<qsizetype>(line.size()));
        out.append(lineEnd);
    }
    return out;
}

QByteArray RandomBytes(unsigned seed, qsizetype size) {
    std::mt19937 gen(seed);
    QByteArray out(size, '\0');
    for (char& c : out)
        c = static_cast<char>(gen() & 0xFF);
    return out;
}

// Random text without NUL bytes, with line ends of every kind (CR LF, LF, CR
// and LF CR) at random places, so that it makes many short records.
QByteArray RandomLines(unsigned seed, qsizetype size) {
    static const char* const Ends[] = {"\r\n", "\n", "\r", "\n\r"};
    std::mt19937 gen(seed);
    QByteArray out;
    out.reserve(size + 2);
    while (out.size() < size) {
        const auto r = static_cast<unsigned>(gen());
        if (r % 100 < 12)
            out.append(Ends[(r >> 8) % 4]);
        else
            out.append(static_cast<char>(1 + (r >> 8) % 255));
    }
    return out;
}

// How many creatures of a file are picked, armed and edited.
constexpr std::size_t PickedCreatures = 20;

// What the windows must show of a file, worked out from its bytes with the
// reading rule: the text ends at the first NUL; a line runs to the next CR or
// LF, after which one CR and then one LF are skipped. Only what the picks
// need is kept, so that a file of millions of lines stays cheap here.
struct Reference {
    std::size_t lineCount = 0;
    std::size_t recordCount = 0;
    Strings firstNames;                     // of the first PickedCreatures records
    std::vector<std::size_t> shown;         // for each of them, the last record of that name
    std::map<std::size_t, Strings> records; // the 16 lines of each shown record

    const Strings& record(std::size_t picked) const { return records.at(shown.at(picked)); }
};

// Calls take(index, line) for each line until it returns false. The data of
// a QByteArray always ends in a NUL byte, so the text ends at the first NUL.
template <class F> void ForEachLine(const QByteArray& bytes, F&& take) {
    const char* p = bytes.constData();
    for (std::size_t index = 0; *p != '\0'; ++index) {
        const std::size_t n = std::strcspn(p, "\r\n");
        if (!take(index, std::string_view(p, n)))
            return;
        p += n;
        if (*p == '\r')
            ++p;
        if (*p == '\n')
            ++p;
    }
}

std::size_t Occurrences(std::string_view text, std::string_view what) {
    std::size_t count = 0;
    for (auto at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

Reference ReferenceOf(const QByteArray& bytes) {
    Reference ref;
    // Every CR ends a line, and so does every LF that does not follow a CR;
    // a last line without a line end counts too.
    const std::string_view text(bytes.constData(), std::strlen(bytes.constData()));
    ref.lineCount = Occurrences(text, "\r") + Occurrences(text, "\n") - Occurrences(text, "\r\n");
    if (!text.empty() && text.back() != '\r' && text.back() != '\n')
        ++ref.lineCount;
    ref.recordCount = ref.lineCount / velmar::CreatureRecordLines;

    // The last whole record of each of the first names; the names are
    // reserved in place, so that the keys looking into them stay valid.
    ref.firstNames.reserve(PickedCreatures);
    std::unordered_map<std::string_view, std::size_t> lastOfName;
    ForEachLine(bytes, [&](std::size_t i, std::string_view line) {
        const std::size_t k = i / velmar::CreatureRecordLines;
        if (k >= ref.recordCount)
            return false;
        if (i % velmar::CreatureRecordLines != 0)
            return true;
        if (ref.firstNames.size() < PickedCreatures) {
            ref.firstNames.emplace_back(line);
            lastOfName[ref.firstNames.back()] = k;
        } else if (auto it = lastOfName.find(line); it != lastOfName.end()) {
            it->second = k;
        }
        return true;
    });
    for (const auto& name : ref.firstNames) {
        ref.shown.push_back(lastOfName.at(name));
        ref.records[ref.shown.back()];
    }
    auto wanted = ref.records.begin();
    ForEachLine(bytes, [&](std::size_t i, std::string_view line) {
        while (wanted != ref.records.end() && wanted->first < i / velmar::CreatureRecordLines)
            ++wanted;
        if (wanted == ref.records.end())
            return false;
        if (wanted->first == i / velmar::CreatureRecordLines)
            wanted->second.emplace_back(line);
        return true;
    });
    return ref;
}

QString CannotOpen(const QString& name) {
    return QStringLiteral("Cannot open file %1.").arg(name);
}

QString NewCreature() {
    return QString::fromUtf8("Nová bytost");
}

// ---- what a row must leave as it was ------------------------------------

std::string Native(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// One line per entry below the directory, links not followed and special
// files never opened: name, kind, size, modification time, inode and a hash
// of the content (of its first mebibyte and its blocks for a file too big to
// be a bestiary).
QStringList Snapshot(const QString& directory) {
    using velmar::test::TreeEntry;
    QStringList out;
    for (const auto& [name, e] : velmar::test::ScanTree(Native(directory))) {
        QString line = FileNameToUi(name) + " ";
        if (e.kind == TreeEntry::Kind::Unreadable) {
            out.append(line + "?");
            continue;
        }
        line += QStringLiteral("kind %1 mode %2 size %3 mtime %4 inode %5 ")
                    .arg(static_cast<int>(e.kind))
                    .arg(e.permissions, 0, 8)
                    .arg(static_cast<quint64>(e.size))
                    .arg(static_cast<qint64>(e.modifiedNs))
                    .arg(static_cast<quint64>(e.inode));
        if (e.kind == TreeEntry::Kind::File) {
            line +=
                QString::fromLatin1(QCryptographicHash::hash(QByteArray::fromStdString(e.content),
                                                             QCryptographicHash::Sha256)
                                        .toHex());
            if (e.truncated)
                line += QStringLiteral(" blocks %1").arg(static_cast<quint64>(e.blocks));
        } else if (e.kind == TreeEntry::Kind::Link) {
            line += "-> " + FileNameToUi(e.content);
        }
        out.append(line);
    }
    return out;
}

// A value of /proc/self/<file> such as "VmHWM:" (kB) or "rchar:" (bytes).
qint64 ProcValue(const char* file, const char* key) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/%s", file);
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    char text[8192];
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0)
        return -1;
    text[n] = '\0';
    const char* at = std::strstr(text, key);
    return at ? std::strtoll(at + std::strlen(key), nullptr, 10) : -1;
}

qint64 PeakMemory() {
    return ProcValue("status", "VmHWM:") * 1024;
}
qint64 ResidentMemory() {
    return ProcValue("status", "VmRSS:") * 1024;
}
qint64 BytesRead() {
    return ProcValue("io", "rchar:");
}

// Removes the directory and everything below it, links themselves and not
// what they point to.
void RemoveDirectory(const std::string& path) {
    if (DIR* d = ::opendir(path.c_str())) {
        std::vector<std::string> names;
        while (const dirent* entry = ::readdir(d))
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                names.emplace_back(entry->d_name);
        ::closedir(d);
        for (const auto& name : names) {
            const std::string child = path + "/" + name;
            struct stat st {};
            if (::lstat(child.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
                RemoveDirectory(child);
            else
                ::unlink(child.c_str());
        }
    }
    ::rmdir(path.c_str());
}

// Watches one row from a thread of its own. It ends the process when the
// row blocks for good or when the resident memory grows past the limit (so
// that a runaway row cannot exhaust the machine), and it keeps the peak it
// saw, which shows even after an earlier row raised the high-water mark.
class Watchdog {
public:
    // directory: removed before the process is ended, as no destructor runs then.
    Watchdog(QByteArray what, std::string directory)
        : m_what(std::move(what)), m_directory(std::move(directory)), m_start(ResidentMemory()),
          m_peak(m_start) {
        m_thread = std::thread([this] { run(); });
    }
    ~Watchdog() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    qint64 growth() const { return std::max(m_peak.load(), ResidentMemory()) - m_start; }

private:
    [[noreturn]] void fail(const char* why) {
        std::fprintf(stderr, "FAIL!  : %s %s\n", m_what.constData(), why);
        std::fflush(stderr);
        RemoveDirectory(m_directory);
        std::_Exit(3);
    }
    void run() {
        const auto deadline = std::chrono::steady_clock::now() + BlockedLimit;
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_wake.wait_for(lock, std::chrono::milliseconds(5), [this] { return m_done; })) {
            const qint64 now = ResidentMemory();
            if (now > m_peak)
                m_peak = now;
            if (now - m_start > MemoryKillLimit)
                fail("grew the resident memory by more than 2 GiB");
            if (std::chrono::steady_clock::now() > deadline)
                fail("blocked for more than 120 s");
        }
    }

    QByteArray m_what;
    std::string m_directory;
    qint64 m_start;
    std::atomic<qint64> m_peak;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    std::thread m_thread;
};

// ---- the hostile files ---------------------------------------------------

enum class Kind { Regular, Sparse, Fifo, LinkLoop, DanglingLink, Directory };
// Shown: the content is shown. OpenError: "Cannot open file %s". Bounded:
// either of the two, as long as memory and time stay within the guards.
enum class Expect { Shown, OpenError, Bounded, NotListed };

struct HostileFile {
    const char* row;
    const char* name;
    Kind kind;
    Expect expect;
    std::function<QByteArray()> bytes = {};
};

const QByteArray UndefinedBytes("\x81\x83\x88\x90\x98");

const std::vector<HostileFile>& HostileFiles() {
    static const std::vector<HostileFile> files = {
        {"random 1 KiB", "nahodne1.bst", Kind::Regular, Expect::Shown,
         [] { return RandomBytes(1, 1024); }},
        {"random 64 KiB", "nahodne2.bst", Kind::Regular, Expect::Shown,
         [] { return RandomBytes(2, 64 * 1024); }},
        {"random 1 MiB", "nahodne3.bst", Kind::Regular, Expect::Shown,
         [] { return RandomBytes(3, MiB); }},
        {"random lines 256 KiB", "radky.bst", Kind::Regular, Expect::Shown,
         [] { return RandomLines(4, 256 * 1024); }},
        {"NUL inside the second record", "nul.bst", Kind::Regular, Expect::Shown,
         [] {
             QByteArray b = FileBytes(Join({Creature("Orc"), Creature("Troll")}));
             b.insert(b.indexOf("Troll") + 2, '\0');
             return b;
         }},
        {"NUL first", "nul0.bst", Kind::Regular, Expect::Shown,
         [] { return QByteArray(1, '\0') + FileBytes(Creature("Orc")); }},
        {"lone CR line ends", "cr.bst", Kind::Regular, Expect::Shown,
         [] {
             return FileBytes(Join({Creature("Orc"), Creature("Troll")}), "\r");
         }},
        {"LF CR line ends", "lfcr.bst", Kind::Regular, Expect::Shown,
         [] {
             return FileBytes(Join({Creature("Orc"), Creature("Troll")}), "\n\r");
         }},
        {"0 lines", "prazdny.bst", Kind::Regular, Expect::Shown, [] { return QByteArray(); }},
        {"15 lines", "l15.bst", Kind::Regular, Expect::Shown,
         [] { return FileBytes(Numbered(RecordLines - 1)); }},
        {"17 lines", "l17.bst", Kind::Regular, Expect::Shown,
         [] { return FileBytes(Numbered(RecordLines + 1)); }},
        {"33 lines", "l33.bst", Kind::Regular, Expect::Shown,
         [] { return FileBytes(Numbered(2 * RecordLines + 1)); }},
        {"10 MB single line", "dlouhy.bst", Kind::Regular, Expect::Bounded,
         [] { return QByteArray(10 * 1000 * 1000, 'x') + "\r\n"; }},
        {"undefined code page bytes", "nedef.bst", Kind::Regular, Expect::Shown,
         [] {
             const std::string u = UndefinedBytes.toStdString();
             return FileBytes(Join({Creature("A" + u, "2+1", "8", u), Creature(u, "3" + u, u, u),
                                    Creature(u.substr(4), "1+1", "3", "x" + u)}));
         }},
        {"vitality lines that are not numbers", "zivot.bst", Kind::Regular, Expect::Shown,
         [] {
             Strings lines;
             int i = 0;
             for (const char* v : {"abc", "", " 3+1", "3+1 ", "99999999+9", "$10", "-5", "0+0",
                                   "1-9", "9999999+9"}) {
                 const Strings c = Creature("v" + std::to_string(++i), v);
                 lines.insert(lines.end(), c.begin(), c.end());
             }
             return FileBytes(lines);
         }},
        {"resilience lines that are not numbers", "odolnost.bst", Kind::Regular, Expect::Shown,
         [] {
             Strings lines;
             int i = 0;
             for (const char* r : {"abc", "", " 3+1", "3+1 ", "99999999+9", "$10", "-5", "0+0",
                                   "1-9", "2147483648"}) {
                 const Strings c = Creature("r" + std::to_string(++i), "2+1", r);
                 lines.insert(lines.end(), c.begin(), c.end());
             }
             return FileBytes(lines);
         }},
        {"1 MiB of line ends", "konce.bst", Kind::Regular, Expect::Shown,
         [] { return QByteArray(MiB, '\n'); }},
        // 262144 creatures without names.
        {"4 MiB of line ends", "konce4.bst", Kind::Regular, Expect::Bounded,
         [] { return QByteArray(4 * MiB, '\n'); }},
        {"sparse 4 GiB", "obri.bst", Kind::Sparse, Expect::OpenError},
        {"FIFO", "x.bst", Kind::Fifo, Expect::NotListed},
        {"symbolic link loop", "y.bst", Kind::LinkLoop, Expect::NotListed},
        {"dangling symbolic link", "z.bst", Kind::DanglingLink, Expect::NotListed},
        {"directory", "w.bst", Kind::Directory, Expect::NotListed},
        // Lines far longer than any field: the windows that show them must
        // stay within the memory bound, or the file is refused.
        {"10 MB fields", "obsahly.bst", Kind::Regular, Expect::Bounded,
         [] {
             return FileBytes(Join({Creature("Obr", "2+1", "8", std::string(10 * 1000 * 1000, 'n')),
                                    Creature("Orc")}));
         }},
        // Longer than a line edit holds by default (32767 characters).
        {"40000-character name", "jmeno.bst", Kind::Regular, Expect::Bounded,
         [] {
             return FileBytes(Join({Creature(std::string(40000, 'j')), Creature("Orc")}));
         }},
        // Line ends only: 8 Mi empty lines, half a million creatures for the
        // combo boxes to list (the largest loadable file, 64 MiB, is the
        // same work eight times over, too slow for the sanitizer build).
        {"8 MiB of line ends", "mnoho.bst", Kind::Regular, Expect::Bounded,
         [] { return QByteArray(8 * MiB, '\n'); }},
    };
    return files;
}

bool MakeHostileFile(const HostileFile& file) {
    const QByteArray name(file.name);
    switch (file.kind) {
    case Kind::Regular:
        WriteBytes(file.name, file.bytes());
        return !QTest::currentTestFailed();
    case Kind::Sparse: {
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        const bool ok = fd >= 0 && ::ftruncate(fd, 4 * GiB) == 0;
        if (fd >= 0)
            ::close(fd);
        return ok;
    }
    case Kind::Fifo:
        return ::mkfifo(name.constData(), 0644) == 0;
    case Kind::LinkLoop:
        return ::symlink("y2.bst", name.constData()) == 0 &&
               ::symlink(name.constData(), "y2.bst") == 0;
    case Kind::DanglingLink:
        return ::symlink("nikde/nic.bst", name.constData()) == 0;
    case Kind::Directory:
        return ::mkdir(name.constData(), 0755) == 0;
    }
    return false;
}

// ---- driving the windows -------------------------------------------------

void ClickBox(CheckBox* box) {
    QStyleOptionButton opt;
    opt.initFrom(box);
    const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, box);
    QTest::mouseClick(box, Qt::LeftButton, {}, indicator.center());
}

QStringList Ui(const Strings& lines, std::size_t first, std::size_t count) {
    QStringList out;
    for (std::size_t k = first; k < first + count && k < lines.size(); ++k)
        out.append(ToUi(lines[k]));
    return out;
}

bool IsNumberInRange(const QString& text, int low, int high) {
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok && value >= low && value <= high;
}

// The errors recorded since the last clear must all be this one, or none.
bool OnlyErrors(const RecordingSink& sink, const QString& allowed) {
    return std::all_of(sink.errors.begin(), sink.errors.end(),
                       [&](const QString& e) { return e == allowed; });
}

QString Recorded(const RecordingSink& sink) {
    return (sink.messages + sink.errors).join(QStringLiteral(" | "));
}

// Fails the row when a step has taken too long.
#define HANG_GUARD(timer, step)                                                                    \
    do {                                                                                           \
        if ((timer).elapsed() > HangLimitMs)                                                       \
            QFAIL(qPrintable(                                                                      \
                QStringLiteral("hang guard: over 60 s had passed after %1").arg(step)));           \
    } while (false)

} // namespace

class HostileFilesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InstallFontSubstitutes(); }

    void unreadableCardLines_data();
    void unreadableCardLines();
    void damagedFileIsNeverWritten_data();
    void damagedFileIsNeverWritten();
    // Last: a row that runs away with memory ends the process.
    void readingChangesNothing_data();
    void readingChangesNothing();

private:
    // refused: whether the file choice showed the open error.
    void browse(const QString& name, const Reference& ref, Expect expect, RecordingSink& sink,
                const QElapsedTimer& timer, bool& refused);
    void edit(const QString& name, const Reference& ref, bool refused, RecordingSink& sink,
              const QElapsedTimer& timer);
};

void HostileFilesTest::readingChangesNothing_data() {
    QTest::addColumn<int>("index");
    const auto& files = HostileFiles();
    for (int i = 0; i < static_cast<int>(files.size()); ++i)
        QTest::newRow(files[static_cast<std::size_t>(i)].row) << i;
}

// One hostile file beside a sound one: it is listed or not as it should be,
// browsed, every creature (up to 20) shown and armed, the file opened in the
// editor and its creatures chosen there; afterwards the sound file still
// works and no file of the directory has changed.
void HostileFilesTest::readingChangesNothing() {
    QFETCH(int, index);
    const HostileFile& file = HostileFiles()[static_cast<std::size_t>(index)];
    const QString name = QString::fromLatin1(file.name);
    const bool refusable = file.expect == Expect::OpenError || file.expect == Expect::Bounded;

    TempWorkDir dir;
    RecordingSink sink;
    QVERIFY(MakeHostileFile(file));
    WriteBestiary(GoodFile, Creature("Orc"));
    const Reference ref = file.kind == Kind::Regular ? ReferenceOf(ReadBytes(name)) : Reference{};
    const QStringList before = Snapshot(dir.path());

    const qint64 peakBefore = PeakMemory();
    const qint64 readBefore = BytesRead();
    QElapsedTimer timer;
    timer.start();
    {
        Watchdog watchdog(QByteArray("HostileFilesTest::readingChangesNothing(") + file.row + ")",
                          dir.nativePath());
        velmar::FixedClock clock(1000);
        VelmarForms forms(clock);
        HANG_GUARD(timer, "start-up");
        TDR* dr = Forms().DR;
        QVERIFY(dr);

        // Listing: only regular files are listed.
        const QStringList expected =
            file.expect == Expect::NotListed ? QStringList{GoodFile} : QStringList{name, GoodFile};
        QStringList listed = dr->CBS->items();
        listed.sort();
        QCOMPARE(listed, expected);
        // Start-up loads the first file: only its open error may show.
        QVERIFY2(sink.messages.isEmpty(), qPrintable(Recorded(sink)));
        QVERIFY2(refusable ? OnlyErrors(sink, CannotOpen(name)) : sink.errors.isEmpty(),
                 qPrintable(Recorded(sink)));

        if (file.expect != Expect::NotListed) {
            bool refused = false;
            browse(name, ref, file.expect, sink, timer, refused);
            if (QTest::currentTestFailed())
                return;
            edit(name, ref, refused, sink, timer);
            if (QTest::currentTestFailed())
                return;
        }

        // The sound file is still shown and armed as it should be.
        sink.clear();
        PickItem(dr->CBS, static_cast<int>(dr->CBS->items().indexOf(GoodFile)));
        QCOMPARE(dr->CB->items(), QStringList{"Orc"});
        PickItem(dr->CB, 0);
        QCOMPARE(dr->list->lines(), Ui(Creature("Orc"), 0, CreatureRecordLines));
        ClickBox(dr->combat().N[0]);
        QVERIFY(IsNumberInRange(dr->combat().controls(0).lives->text(), 3, 17));
        QVERIFY2(sink.errors.isEmpty() && sink.messages.isEmpty(), qPrintable(Recorded(sink)));
        HANG_GUARD(timer, "the sound file");

        const qint64 growth = std::max(PeakMemory() - peakBefore, watchdog.growth());
        QVERIFY2(growth < MemoryGrowthLimit,
                 qPrintable(QStringLiteral("memory grew by %1 MiB").arg(growth / MiB)));
    }
    const qint64 read = BytesRead() - readBefore;
    QVERIFY2(read < ReadLimit, qPrintable(QStringLiteral("%1 MiB were read").arg(read / MiB)));
    QCOMPARE(Snapshot(dir.path()), before);
}

void HostileFilesTest::browse(const QString& name, const Reference& ref, Expect expect,
                              RecordingSink& sink, const QElapsedTimer& timer, bool& refused) {
    TDR* dr = Forms().DR;
    sink.clear();
    PickItem(dr->CBS, static_cast<int>(dr->CBS->items().indexOf(name)));
    QCOMPARE(dr->CBS->text(), name);
    HANG_GUARD(timer, "choosing the file");
    refused = expect != Expect::Shown && sink.errors == QStringList{CannotOpen(name)};
    if (expect == Expect::OpenError || refused) {
        QCOMPARE(sink.errors, QStringList{CannotOpen(name)});
        refused = true;
        return;
    }
    QVERIFY2(sink.errors.isEmpty() && sink.messages.isEmpty(), qPrintable(Recorded(sink)));

    QCOMPARE(dr->CB->count(), static_cast<int>(ref.recordCount));
    QCOMPARE(dr->CB->items().mid(0, PickedCreatures), Ui(ref.firstNames, 0, PickedCreatures));
    // A file with a line enables the creature choice; an empty one keeps its state.
    if (ref.lineCount > 0)
        QVERIFY(dr->CB->isEnabled());

    CheckBox* n1 = dr->combat().N[0];
    const Label* lives = dr->combat().controls(0).lives;
    for (std::size_t i = 0; i < ref.firstNames.size(); ++i) {
        sink.clear();
        const QStringList cardBefore = dr->list->lines();
        PickItem(dr->CB, static_cast<int>(i));
        HANG_GUARD(timer, QStringLiteral("choosing creature %1 in the browser").arg(i));
        if (ref.firstNames[i].empty()) {
            // An empty text matches no item: nothing is chosen.
            QCOMPARE(dr->list->lines(), cardBefore);
            continue;
        }
        QVERIFY2(dr->list->lines() == Ui(ref.record(i), 0, velmar::CreatureRecordLines),
                 qPrintable(QStringLiteral("creature %1 is not shown").arg(i)));
        QVERIFY2(sink.errors.isEmpty(), qPrintable(Recorded(sink)));

        // Arming either rolls lives or shows one error or message (a line
        // that never gives a life) and leaves the box checked; unchecking
        // always returns the slot to idle.
        ClickBox(n1);
        QVERIFY(n1->isChecked());
        const qsizetype said = sink.errors.size() + sink.messages.size();
        QVERIFY2(said <= 1, qPrintable(Recorded(sink)));
        const bool rolled = IsNumberInRange(lives->text(), 1, 80 * 1000 * 1000);
        QVERIFY2(said == 0 ? rolled : rolled || lives->text() == "0",
                 qPrintable(lives->text() + " " + Recorded(sink)));
        ClickBox(n1);
        QVERIFY(!n1->isChecked());
        QCOMPARE(lives->text(), QString("0"));
        HANG_GUARD(timer, QStringLiteral("arming creature %1").arg(i));
    }
}

void HostileFilesTest::edit(const QString& name, const Reference& ref, bool refused,
                            RecordingSink& sink, const QElapsedTimer& timer) {
    TDR* dr = Forms().DR;
    // Only the hostile file, when it is first and refused, may fail a load
    // of the first file.
    const QString first = dr->F->items().value(0);
    const bool firstFails = first == name && refused;
    sink.clear();
    dr->Upravit->trigger();
    Tnova* ed = Forms().nova;
    QVERIFY(ed->isVisible());
    QVERIFY(ShowActive(ed));
    QVERIFY2(firstFails ? OnlyErrors(sink, CannotOpen(name)) : sink.errors.isEmpty(),
             qPrintable(Recorded(sink)));
    HANG_GUARD(timer, "opening the editor");

    sink.clear();
    PickItem(ed->CBS, static_cast<int>(ed->CBS->items().indexOf(name)));
    QCOMPARE(ed->CBS->text(), name);
    HANG_GUARD(timer, "choosing the file in the editor");
    if (refused) {
        QCOMPARE(sink.errors, QStringList{CannotOpen(name)});
    } else {
        QVERIFY2(sink.errors.isEmpty() && sink.messages.isEmpty(), qPrintable(Recorded(sink)));
        QCOMPARE(ed->bytost->count(), static_cast<int>(ref.recordCount) + 1);
        QCOMPARE(ed->bytost->items().mid(0, PickedCreatures + 1),
                 QStringList{NewCreature()} + Ui(ref.firstNames, 0, PickedCreatures));
        for (std::size_t i = 0; i < ref.firstNames.size(); ++i) {
            sink.clear();
            const QString nameBefore = ed->nazev->text();
            PickItem(ed->bytost, static_cast<int>(i + 1));
            HANG_GUARD(timer, QStringLiteral("choosing creature %1 in the editor").arg(i));
            if (ref.firstNames[i].empty()) {
                QCOMPARE(ed->nazev->text(), nameBefore);
                continue;
            }
            const Strings& shown = ref.record(i);
            QCOMPARE(ed->nazev->text(), ToUi(shown[0]));
            // An unreadable vitality or resilience line is one error; the
            // numbers shown stay within their ranges either way.
            QVERIFY2(sink.errors.size() <= 1 && sink.messages.isEmpty(),
                     qPrintable(Recorded(sink)));
            QVERIFY(IsNumberInRange(ed->zvts->text(), 1, 10000));
            QVERIFY(IsNumberInRange(ed->bon->text(), -7, 7));
            QVERIFY(IsNumberInRange(ed->od->text(), 0, 36));
            if (sink.errors.isEmpty()) {
                QCOMPARE(ed->uc->text(), ToUi(shown[3]));
                QCOMPARE(ed->zvl->text(), ToUi(shown[15]));
            }
            // However long its line, a field lays out no more than the display limit.
            for (const QLineEdit* field : ed->findChildren<LineEdit*>())
                QVERIFY(field->text().size() <=
                        static_cast<qsizetype>(velmar::DisplayLineLimit) + 1);
        }
    }

    // "Storno" discards the copy and refreshes the main window, which loads
    // the first file again; when that load fails, the error ends the handler
    // before it hides the editor, and the title bar closes it.
    sink.clear();
    QTest::mouseClick(ed->Storno, Qt::LeftButton);
    QVERIFY2(firstFails ? sink.errors == QStringList{CannotOpen(name)} : sink.errors.isEmpty(),
             qPrintable(Recorded(sink)));
    QCOMPARE(ed->isVisible(), firstFails);
    ed->close();
    QVERIFY(!ed->isVisible());
    HANG_GUARD(timer, "leaving the editor");
}

void HostileFilesTest::unreadableCardLines_data() {
    QTest::addColumn<int>("line");
    QTest::addColumn<QByteArray>("text");
    // Arming: the error it shows (a part of it), else the range of the lives.
    QTest::addColumn<QString>("armError");
    QTest::addColumn<int>("lowest");
    QTest::addColumn<int>("highest");
    // Choosing the creature in the editor: its error, and the three spin texts.
    QTest::addColumn<QString>("editError");
    QTest::addColumn<QStringList>("spins");

    const auto notInt = [](const char* text) {
        return QStringLiteral("'%1' is not a valid integer value.").arg(QString::fromLatin1(text));
    };
    // The vitality line, with resilience 8; a failed scan leaves the dice
    // count and the bonus at the 1 they start from.
    QTest::newRow("vitality abc") << 2 << QByteArray("abc") << notInt("a") << 0 << 0 << notInt("a")
                                  << QStringList{"1", "1", "1"};
    QTest::newRow("vitality empty")
        << 2 << QByteArray("") << notInt("") << 0 << 0 << notInt("") << QStringList{"1", "1", "1"};
    QTest::newRow("vitality leading blank") << 2 << QByteArray(" 3+1") << notInt(" ") << 0 << 0
                                            << notInt(" ") << QStringList{"1", "1", "1"};
    QTest::newRow("vitality trailing blank") << 2 << QByteArray("3+1 ") << QString() << 4 << 25
                                             << QString() << QStringList{"3", "1", "8"};
    QTest::newRow("vitality eight digits") << 2 << QByteArray("99999999+9") << notInt("+") << 0 << 0
                                           << notInt("+") << QStringList{"10000", "1", "1"};
    QTest::newRow("vitality hexadecimal") << 2 << QByteArray("$10") << notInt("$") << 0 << 0
                                          << notInt("$") << QStringList{"1", "1", "1"};
    // Lines whose best roll is below 1: the arming refuses them instead of
    // rolling forever; the editor shows them clamped.
    QTest::newRow("vitality -5") << 2 << QByteArray("-5") << QString("„-5“") << 0 << 0 << QString()
                                 << QStringList{"1", "-5", "8"};
    QTest::newRow("vitality 0+0") << 2 << QByteArray("0+0") << QString("„0+0“") << 0 << 0
                                  << QString() << QStringList{"1", "0", "8"};
    QTest::newRow("vitality 1-9") << 2 << QByteArray("1-9") << QString("„1-9“") << 0 << 0
                                  << QString() << QStringList{"1", "-7", "8"};
    QTest::newRow("vitality seven digits")
        << 2 << QByteArray("9999999+9") << QString() << 9999999 + 9 << 79999992 + 9 << QString()
        << QStringList{"10000", "7", "8"};

    // The resilience line, with vitality 2+1: a failure comes after the roll,
    // and the editor's resilience keeps its reset value 1.
    for (const char* text : {"abc", "", " 3+1", "3+1 ", "99999999+9", "0+0", "1-9", "2147483648"})
        QTest::newRow(qPrintable(QStringLiteral("resilience '%1'").arg(text)))
            << 5 << QByteArray(text) << notInt(text) << 3 << 17 << notInt(text)
            << QStringList{"2", "1", "1"};
    QTest::newRow("resilience $10") << 5 << QByteArray("$10") << QString() << 3 << 17 << QString()
                                    << QStringList{"2", "1", "16"};
    QTest::newRow("resilience -5")
        << 5 << QByteArray("-5") << QString() << 3 << 17 << QString() << QStringList{"2", "1", "0"};
}

// A creature whose vitality or resilience line is not a number the rules can
// use: arming shows one error and keeps the box checked, or rolls lives in
// the line's range; the editor shows the error or the clamped numbers.
void HostileFilesTest::unreadableCardLines() {
    QFETCH(int, line);
    QFETCH(QByteArray, text);
    QFETCH(QString, armError);
    QFETCH(int, lowest);
    QFETCH(int, highest);
    QFETCH(QString, editError);
    QFETCH(QStringList, spins);

    TempWorkDir dir;
    RecordingSink sink;
    Strings creature = Creature("Orc");
    creature[static_cast<std::size_t>(line)] = text.toStdString();
    WriteBestiary("k.bst", creature);
    const QByteArray bytes = ReadBytes("k.bst");
    velmar::FixedClock clock(777);
    VelmarForms forms(clock);
    TDR* dr = Forms().DR;

    PickItem(dr->CB, 0);
    QCOMPARE(dr->list->lines(), Ui(creature, 0, velmar::CreatureRecordLines));
    CheckBox* n1 = dr->combat().N[0];
    ClickBox(n1);
    QVERIFY(n1->isChecked());
    const QString lives = dr->combat().controls(0).lives->text();
    // The program's own refusal goes to the message dialog, a number error to
    // the error box.
    const bool own = armError.contains(QString::fromUtf8("„"));
    QVERIFY2((own ? sink.errors : sink.messages).isEmpty(), qPrintable(Recorded(sink)));
    if (armError.isEmpty()) {
        QVERIFY2(sink.errors.isEmpty(), qPrintable(Recorded(sink)));
        QVERIFY2(IsNumberInRange(lives, lowest, highest), qPrintable(lives));
    } else {
        const QStringList& shown = own ? sink.messages : sink.errors;
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.front().contains(armError), qPrintable(shown.front()));
        // A failed vitality leaves the lives at 0, a failed resilience keeps the roll.
        QVERIFY2(line == 2 ? lives == "0" : IsNumberInRange(lives, lowest, highest),
                 qPrintable(lives));
    }

    sink.clear();
    dr->Upravit->trigger();
    Tnova* ed = Forms().nova;
    QVERIFY(ShowActive(ed));
    PickItem(ed->bytost, 1);
    QCOMPARE(ed->nazev->text(), QString("Orc"));
    if (editError.isEmpty())
        QVERIFY2(sink.errors.isEmpty(), qPrintable(Recorded(sink)));
    else
        QCOMPARE(sink.errors, QStringList{editError});
    QCOMPARE((QStringList{ed->zvts->text(), ed->bon->text(), ed->od->text()}), spins);
    QCOMPARE(ReadBytes("k.bst"), bytes);
}

void HostileFilesTest::damagedFileIsNeverWritten_data() {
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<QString>("action");

    for (int n : {2, RecordLines - 1, RecordLines + 1, 2 * RecordLines - 1, 2 * RecordLines + 1})
        for (const char* action : {"pouz", "OK", "Enter"})
            QTest::newRow(qPrintable(QStringLiteral("%1 lines, %2").arg(n).arg(action)))
                << n << QString(action);
    for (int n : {RecordLines + 1, 2 * RecordLines + 1})
        QTest::newRow(qPrintable(QStringLiteral("%1 lines, Smazat bytost").arg(n)))
            << n << QString("Smazat");
}

// A file whose line count is neither 0, 1 nor a multiple of 16 (made outside
// the program) is never written by the editor: a save or a deletion into it
// shows one error naming the file and leaves it byte for byte as it was.
void HostileFilesTest::damagedFileIsNeverWritten() {
    QFETCH(int, lineCount);
    QFETCH(QString, action);

    TempWorkDir dir;
    RecordingSink sink;
    Strings lines = Join({Creature("Orc"), Creature("Troll")});
    lines.resize(static_cast<std::size_t>(lineCount), "zbytek");
    WriteBestiary("poskozeny.bst", lines);
    const QStringList before = Snapshot(dir.path());
    velmar::FixedClock clock(1);
    VelmarForms forms(clock);

    Forms().DR->Upravit->trigger();
    Tnova* ed = Forms().nova;
    QVERIFY(ShowActive(ed));
    QVERIFY2(sink.errors.isEmpty() && sink.messages.isEmpty(), qPrintable(Recorded(sink)));
    QCOMPARE(ed->bytost->count(), lineCount / velmar::CreatureRecordLines + 1);

    if (action == "Smazat") {
        PickItem(ed->bytost, 1);
        QCOMPARE(ed->nazev->text(), QString("Orc"));
        QTest::mouseClick(ed->Smazat, Qt::LeftButton);
    } else {
        // A new creature, and for a file with records also one that
        // overwrites the last whole record.
        ed->nazev->setFocus(Qt::OtherFocusReason);
        TypeInto(ed->nazev,
                 lineCount >= RecordLines ? QStringLiteral("Orc") : QStringLiteral("Goblin"));
        if (action == "pouz")
            QTest::mouseClick(ed->pouz, Qt::LeftButton);
        else if (action == "OK")
            QTest::mouseClick(ed->OK, Qt::LeftButton);
        else
            PressKey(Qt::Key_Return);
    }
    // The program's own message, in the message dialog.
    QVERIFY2(sink.errors.isEmpty(), qPrintable(Recorded(sink)));
    QCOMPARE(sink.messages.size(), 1);
    QVERIFY2(sink.messages.front().startsWith("Soubor poskozeny.bst je poškozený: má "),
             qPrintable(sink.messages.front()));
    // The editor stays open after a failed "OK" too.
    QVERIFY(ed->isVisible());
    QCOMPARE(Snapshot(dir.path()), before);
}

QTEST_MAIN(HostileFilesTest)
#include "tst_hostile_files.moc"
