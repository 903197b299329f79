// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The hidden file list and the typefaces.

#include "GuiTestSupport.h"

#include "core/Errors.h"
#include "ui/Messages.h"
#include "ui/controls/FileList.h"
#include "ui/controls/Fonts.h"

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QLocale>
#include <QRawFont>

#include <clocale>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace velmar;

// Exercises the file list control against real directory entries and checks the fonts that stand
// in for the requested faces. The directory tests share one path: a TempWorkDir supplies the
// working directory, files are created in it by relative name or in a folder below it, and a
// FileList pointed at the native path reads them when Update is called. The results are then
// compared through names() and count(). The mask test needs no disk, and the font test resolves
// fonts once the substitutes are installed.
class TestControlFiles : public QObject {
    Q_OBJECT

private slots:
    void listsOnlyRegularBestiaryFiles();
    void ordersWithoutRegardToCase();
    void ordersCzechNamesUnderCzechLocale();
    void reentersItsDirectory();
    void vanishedDirectoryLeavesTheListAlone();
    void badIndexRaisesListIndexError();
    void maskMatches_data();
    void maskMatches();

    void substitutesCoverCzech_data();
    void substitutesCoverCzech();
};

void TestControlFiles::listsOnlyRegularBestiaryFiles() {
    TempWorkDir dir;
    WriteBestiary("orci.bst", {" "});
    WriteBestiary("VELKE.BST", {" "});
    WriteBestiary(".skryty.bst", {" "});
    WriteBestiary("jine.txt", {" "});
    // The name equals the extension but has no dot, so the mask must refuse it.
    WriteBestiary("bst", {" "});
    WriteBestiary("cteni.bst", {" "});
    // A file that cannot be written is still expected in the list.
    QVERIFY(QFile::setPermissions("cteni.bst", QFile::ReadOwner));
    QVERIFY(QDir().mkdir("adresar.bst"));
    // The name fits the mask, so only the file's type can keep this entry out; the same holds for
    // the folder and the socket.
    QCOMPARE(mkfifo("roura.bst", 0600), 0);
    QCOMPARE(symlink("smycka.bst", "smycka.bst"), 0); // a link loop
    QCOMPARE(symlink("nikde.txt", "visi.bst"), 0);    // dangling
    QCOMPARE(symlink("orci.bst", "odkaz.bst"), 0);    // to a regular file
    const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(sock >= 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string sockPath = dir.nativePath() + "/zasuvka.bst";
    // sun_path is a fixed array, so a long temporary path skips the bind and the test runs without
    // the socket entry. The strict comparison leaves room for the terminating zero, which the
    // zeroed addr already holds.
    if (sockPath.size() < sizeof(addr.sun_path)) {
        std::copy(sockPath.begin(), sockPath.end(), addr.sun_path);
        QCOMPARE(bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
    }

    FileList list(nullptr);
    QVERIFY(list.isHidden());
    list.setDirectory(dir.nativePath());
    list.Update();
    close(sock);
    // The link appears under its own name, not its target's. VELKE.BST comes last because case is
    // ignored; by plain bytes its capital V would put it first.
    const std::vector<std::string> expected = {"cteni.bst", "odkaz.bst", "orci.bst", "VELKE.BST"};
    QCOMPARE(list.names(), expected);
    QCOMPARE(list.items(), (QStringList{"cteni.bst", "odkaz.bst", "orci.bst", "VELKE.BST"}));
    QCOMPARE(list.count(), 4);
    QVERIFY(!list.isEmpty());
}

void TestControlFiles::ordersWithoutRegardToCase() {
    TempWorkDir dir;
    for (const char* name : {"b.bst", "A.bst", "c.BST", "a.bst", "B2.bst",
                             "\xC4\x8D"
                             "ert.bst"})
        WriteBestiary(QFile::decodeName(name), {" "});
    FileList list(nullptr);
    list.setDirectory(dir.nativePath());
    list.Update();
    const auto& n = list.names();
    QCOMPARE(n.size(), std::size_t(6));
    // Case-blind order; "A" and "a" are tied and follow their bytes.
    QVERIFY(n[0] == "A.bst" && n[1] == "a.bst");
    // With case ignored the second characters decide: "." (0x2E) sorts before "2" (0x32).
    QVERIFY(n[2] == "b.bst" && n[3] == "B2.bst");
    // Only the place relative to b.bst is checked, which leaves the position of the accented name
    // open.
    QVERIFY(std::find(n.begin(), n.end(), "c.BST") > std::find(n.begin(), n.end(), "b.bst"));
    // The same directory lists the same way every time.
    const auto first = n;
    // The saved order is a copy, since auto drops the reference, so a second Update cannot change
    // what it is compared with.
    list.Update();
    QCOMPARE(list.names(), first);
}

// The tests run under LC_ALL=C.UTF-8; this one switches to Czech, which
// puts "č" between "c" and "d" and "ch" after "h".
void TestControlFiles::ordersCzechNamesUnderCzechLocale() {
    // A null return leaves the collation as it was, so failing here, before the guard exists,
    // leaves nothing to restore.
    if (!std::setlocale(LC_COLLATE, "cs_CZ.UTF-8"))
        QFAIL("the locale cs_CZ.UTF-8 is not generated; scripts/install-deps test makes it");
    // The destructor also runs when a failed QCOMPARE returns early, so later tests do not inherit
    // Czech ordering. The previous QLocale has to be captured before setDefault replaces it.
    struct Restore {
        QLocale previous;
        ~Restore() {
            QLocale::setDefault(previous);
            std::setlocale(LC_COLLATE, "");
        }
    } restore{QLocale()};
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    TempWorkDir dir;
    for (const char* name : {"dar.bst", "chata.bst",
                             "\xC4\x8D"
                             "ert.bst",
                             "hrad.bst", "cesta.bst", "ivan.bst"})
        WriteBestiary(QFile::decodeName(name), {" "});
    FileList list(nullptr);
    list.setDirectory(dir.nativePath());
    list.Update();
    // By plain bytes chata.bst would follow cesta.bst, and the name starting with 0xC4 would come
    // last.
    const std::vector<std::string> expected = {"cesta.bst",
                                               "\xC4\x8D"
                                               "ert.bst",
                                               "dar.bst",
                                               "hrad.bst",
                                               "chata.bst",
                                               "ivan.bst"};
    QCOMPARE(list.names(), expected);
}

void TestControlFiles::reentersItsDirectory() {
    TempWorkDir dir;
    WriteBestiary("orci.bst", {" "});
    FileList list(nullptr);
    list.setDirectory(dir.nativePath());
    // Moves the process elsewhere, so Update itself has to change back. The relative write of
    // novy.bst further down depends on that.
    QVERIFY(QDir::setCurrent(QDir::rootPath()));
    list.Update();
    // Canonical paths on both sides keep a symbolic link in the temporary path from causing a
    // mismatch.
    QCOMPARE(QDir::current().canonicalPath(), QDir(dir.path()).canonicalPath());
    QCOMPARE(list.count(), 1);
    // Listed anew only by Update.
    WriteBestiary("novy.bst", {" "});
    QCOMPARE(list.count(), 1);
    list.Update();
    QCOMPARE(list.count(), 2);
}

void TestControlFiles::vanishedDirectoryLeavesTheListAlone() {
    TempWorkDir dir;
    // A folder below the working directory is used, so it can be deleted while the TempWorkDir
    // itself stays.
    const QString sub = dir.filePath("pracovni");
    QVERIFY(QDir().mkdir(sub));
    WriteBestiary(sub + "/orci.bst", {" "});
    FileList list(nullptr);
    list.setDirectory(QFile::encodeName(sub).toStdString());
    list.Update();
    QCOMPARE(list.count(), 1);
    QVERIFY(QDir(sub).removeRecursively());
    try {
        list.Update();
        // QFAIL returns from the test, so the checks after the catch run only when the error was
        // thrown.
        QFAIL("no error for a vanished directory");
    } catch (const OwnMessage& e) {
        // The lost working folder is told in the error box.
        QVERIFY(e.text().startsWith(QString::fromUtf8("Pracovní složku ")));
        QVERIFY(e.text().contains("pracovni"));
        QCOMPARE(e.box(), Box::Error);
    }
    // A failed Update keeps the names from the last successful one.
    QCOMPARE(list.names(), std::vector<std::string>{"orci.bst"});
}

void TestControlFiles::badIndexRaisesListIndexError() {
    TempWorkDir dir;
    WriteBestiary("orci.bst", {" "});
    FileList list(nullptr);
    list.setDirectory(dir.nativePath());
    list.Update();
    QVERIFY(list.name(0) == "orci.bst");
    // With one item only index 0 is valid; 1 is the first past the end and -1 lies below the
    // start.
    for (int bad : {1, -1}) {
        try {
            (void)list.name(bad);
            QFAIL("no error");
        } catch (const velmar::ListIndexError& e) {
            QCOMPARE(QString::fromUtf8(e.what()),
                     QStringLiteral("List index out of bounds (%1)").arg(bad));
        }
    }
}

void TestControlFiles::maskMatches_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("matches");
    QTest::newRow("lower") << "a.bst" << true;
    QTest::newRow("upper") << "A.BST" << true;
    QTest::newRow("mixed") << "x.BsT" << true;
    QTest::newRow("bare extension is hidden") << ".bst" << false;
    QTest::newRow("hidden") << ".a.bst" << false;
    QTest::newRow("no dot") << "abst" << false;
    QTest::newRow("longer extension") << "a.bsts" << false;
    QTest::newRow("other extension") << "a.txt" << false;
    // Only the end of the name counts, so ".bst" in the middle is no match.
    QTest::newRow("double extension") << "a.bst.bak" << false;
}

void TestControlFiles::maskMatches() {
    QFETCH(QString, name);
    QFETCH(bool, matches);
    QCOMPARE(FileList::MatchesMask(name.toStdString()), matches);
}

void TestControlFiles::substitutesCoverCzech_data() {
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");
    QTest::newRow("Bard") << BardFont(13) << "Nimbus Sans Narrow" << 13 << true;
    QTest::newRow("Exocet") << ExocetFont(15) << "P052" << 15 << true;
    QTest::newRow("MS Sans Serif") << WindowFont() << "Liberation Sans" << 11 << false;
}

void TestControlFiles::substitutesCoverCzech() {
    QFETCH(QFont, font);
    QFETCH(QString, family);
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);
    // The fonts were built earlier in the data function. This still takes effect because Qt
    // matches a QFont to a real family only when it is used.
    InstallFontSubstitutes();
    // pixelSize() gives -1 for a font sized in points, so this also requires a size set in pixels.
    QCOMPARE(font.pixelSize(), pixelSize);
    QCOMPARE(font.bold(), bold);
    // Qt names a family that two foundries provide "Family [foundry]".
    QCOMPARE(QFontInfo(font).family().section(QStringLiteral(" ["), 0, 0), family);
    // The raw font is the substitute itself, so a fallback cannot hide a gap.
    const QRawFont raw = QRawFont::fromFont(font);
    QVERIFY(raw.isValid());
    QCOMPARE(raw.familyName().toCaseFolded(), family.toCaseFolded());
    const QString letters = QStringLiteral("ěščřžýáíéůúťďňĚŠČŘŽÝÁÍÉŮÚŤĎŇ§†–„“");
    // Each of these characters is a single UTF-16 unit, so stepping by QChar tests whole
    // characters. The first one missing ends the row and is named in the message.
    for (QChar ch : letters)
        QVERIFY2(raw.supportsCharacter(ch), qPrintable(family + " lacks " + QString(ch)));
}

QTEST_MAIN(TestControlFiles)
#include "tst_controls_files.moc"
