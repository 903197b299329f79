// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A bestiary of one line of 30 MB: the program starts on it, a keystroke in
// the creature combo box keeps the whole line, and the process's peak memory
// stays below eight times the file's size over the empty program's. The
// memory is read from /proc (VmHWM) of a child process that runs the windows
// alone, so that nothing else of the test counts; the sanitizer build, whose
// memory is its own, skips that part.

#include "GuiTestSupport.h"
#include "tests/support/PeakMemory.h"

#include "core/RandomSource.h"
#include "ui/Forms.h"
#include "ui/TDR.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/Fonts.h"
#include "ui/controls/MessageSink.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include <unistd.h>

using namespace velmar;

namespace {

constexpr std::size_t LineLength = 30u * 1000 * 1000;

// The child: the windows on the directory, one letter typed into CB; prints
// the peak in KiB and the length of CB's text before and after.
int RunChild(int argc, char** argv, const char* dir) {
    QApplication app(argc, argv);
    InstallFontSubstitutes();
    RecordingSink sink;
    SetMessageSink(&sink);
    if (::chdir(dir) != 0)
        return 2;
    velmar::FixedClock clock;
    long before = -1, after = -1;
    {
        VelmarForms forms(clock);
        TDR* dr = Forms().DR;
        dr->show();
        QApplication::processEvents();
        before = dr->CB->text().size();
        dr->CB->setEnabled(true);
        dr->CB->lineEdit()->end(false);
        QTest::keyClick(dr->CB->lineEdit(), Qt::Key_X);
        QApplication::processEvents();
        after = dr->CB->text().size();
    }
    SetMessageSink(nullptr);
    std::printf("%ld %ld %ld\n", velmar::test::PeakResidentKiB(), before, after);
    return 0;
}

struct ChildResult {
    long peakKiB = -1;
    long before = -1;
    long after = -1;
};

ChildResult Child(const QString& dir) {
    QProcess process;
    process.start(QCoreApplication::applicationFilePath(), {"--child", dir});
    if (!process.waitForFinished(240000) || process.exitCode() != 0)
        return {};
    ChildResult result;
    const QList<QByteArray> words = process.readAllStandardOutput().simplified().split(' ');
    if (words.size() == 3) {
        result.peakKiB = words[0].toLong();
        result.before = words[1].toLong();
        result.after = words[2].toLong();
    }
    return result;
}

} // namespace

class TestHugeLine : public QObject {
    Q_OBJECT
private slots:
    void aLineOfThirtyMegabytesStaysWholeAndBounded();
};

void TestHugeLine::aLineOfThirtyMegabytesStaysWholeAndBounded() {
    QTemporaryDir empty, huge;
    QVERIFY(empty.isValid() && huge.isValid());
    {
        std::ofstream out(huge.filePath("huge.bst").toStdString(), std::ios::binary);
        out << std::string(LineLength, 'a') << "\r\n";
    }
    const ChildResult base = Child(empty.path());
    const ChildResult peak = Child(huge.path());
    QVERIFY(base.peakKiB > 0);
    QVERIFY(peak.peakKiB > 0);
    // The combo box shows the line cut, but its text is the whole line, and
    // the letter typed is added to it.
    QCOMPARE(peak.before, static_cast<long>(LineLength));
    QCOMPARE(peak.after, static_cast<long>(LineLength) + 1);
#ifdef VELMAR_SANITIZED
    QSKIP("the sanitizer's memory is not the program's");
#else
    const double over = static_cast<double>(peak.peakKiB - base.peakKiB) * 1024.0;
    qInfo("peak %.1f MiB over the empty program for a file of %.1f MiB (%.2f times)",
          over / 1048576.0, static_cast<double>(LineLength) / 1048576.0,
          over / static_cast<double>(LineLength));
    QVERIFY2(over < 8.0 * static_cast<double>(LineLength),
             qPrintable(QString("peak %1 MiB over the empty program").arg(over / 1048576.0)));
#endif
}

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--child") == 0)
        return RunChild(argc, argv, argv[2]);
    QApplication app(argc, argv);
    InstallFontSubstitutes();
    TestHugeLine test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_huge_line.moc"
