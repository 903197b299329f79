// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The splash window and the about box, driven through their real widgets.

#include "GuiTestSupport.h"

#include "core/RandomSource.h"
#include "ui/Forms.h"
#include "ui/TAboutBox.h"
#include "ui/TDR.h"
#include "ui/Tsf.h"
#include "ui/controls/Fonts.h"
#include "ui/controls/Image.h"
#include "ui/controls/Label.h"

#include <QApplication>
#include <QFrame>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QWindow>
#include <QtTest/QtTest>

#include <functional>
#include <memory>

using namespace velmar;

namespace {

// What the event loop returns when nothing asked the program to end.
constexpr int KeptRunning = 42;
// Distinct from KeptRunning and from the 0 of a plain quit, so the value RunLoop returns tells
// settled, ended and timed-out runs apart.
constexpr int NeverSettled = 7;

// Lets the loop finish what is pending (an end request among it), then ends
// it with KeptRunning.
void SettleAndExit() {
    // The inner timer is created when the outer one fires, so events queued in between, a quit
    // request among them, are handled first and exec() returns their code rather than 42.
    QTimer::singleShot(0, [] { QTimer::singleShot(0, [] { QApplication::exit(KeptRunning); }); });
}

// Runs the program's event loop; start runs inside it and arranges for
// SettleAndExit. A safety timer ends a loop that never settles.
int RunLoop(const std::function<void()>& start) {
    // Queued before exec() starts, so that start runs on a live loop; a quit asked for before
    // exec() would have no effect.
    QTimer::singleShot(0, start);
    QTimer safety;
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, [] { QApplication::exit(NeverSettled); });
    // Twenty seconds is the upper bound for a loop that does not settle. The timer is a local, so
    // it is gone once this function returns and cannot end a later loop.
    safety.start(20000);
    return QApplication::exec();
}

// The members are built in this order and destroyed in reverse, so forms must stay last: it takes
// the clock, and the sink is in place before a window could report a message.
struct Program {
    TempWorkDir dir;
    RecordingSink sink;
    velmar::FixedClock clock;
    VelmarForms forms{clock};

    TDR* dr() const { return Forms().DR; }
    Tsf* sf() const { return Forms().sf; }
    TAboutBox* about() const { return Forms().AboutBox; }
    bool quiet() const { return sink.messages.isEmpty() && sink.errors.isEmpty(); }
};

// topLevelWidgets() lists hidden windows as well, so a box that was closed but not deleted still
// counts.
int CountAboutBoxes() {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<TAboutBox*>(w))
            ++n;
    return n;
}

void CheckLabel(QWidget* parent, const char* name, const QPoint& place, const QString& text) {
    auto* label = parent->findChild<Label*>(name);
    QVERIFY2(label, name);
    QCOMPARE(label->parentWidget(), parent);
    QCOMPARE(label->pos(), place);
    QCOMPARE(label->text(), text);
}

} // namespace

class SplashAboutTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InstallFontSubstitutes(); }

    void splashLayout();
    void splashHiddenByTimer();
    void splashHiddenByClick_data();
    void splashHiddenByClick();
    void splashHiddenByKey_data();
    void splashHiddenByKey();
    void keyForTheMainWindowLeavesSplash();

    void aboutLayout();
    void programShowsOneAboutBox();
    void aboutBoxHidden_data();
    void aboutBoxHidden();
};

void SplashAboutTest::splashLayout() {
    Program p;
    Tsf* sf = p.sf();
    QCOMPARE(sf->objectName(), QString("sf"));
    QVERIFY(sf->isVisible());
    QVERIFY(sf->isWindow());
    // Shown last, it is the active window, so that keys go to it.
    QVERIFY(QTest::qWaitForWindowActive(sf));
    const Qt::WindowFlags flags = sf->windowFlags();
    QVERIFY(flags & Qt::FramelessWindowHint);
    QVERIFY(!(flags & Qt::WindowStaysOnTopHint));
    QCOMPARE(sf->size(), QSize(443, 312));
    QCOMPARE(sf->palette().color(QPalette::Window), QColor(Qt::white));
    QVERIFY(sf->autoFillBackground());

    // The picture: the emblem from its top left at its own size, cropped.
    auto* fp = sf->findChild<Image*>("fp");
    QVERIFY(fp);
    // The box starts 32 pixels above the window and ends at -32 + 337 = 305 of 312. The 300 by 360
    // emblem is larger than the box, so 3 columns at the right and 23 rows at the bottom are
    // cropped.
    QCOMPARE(fp->geometry(), QRect(56, -32, 297, 337));
    QCOMPARE(fp->mode(), Image::Mode::TopLeft);
    const QImage emblem = p.dr()->emblem().toImage();
    QCOMPARE(emblem.size(), QSize(300, 360));
    QCOMPARE(fp->picture().toImage(), emblem);
    // The last pixel of the box is (296, 336) and must match the emblem's pixel at the same place;
    // a stretched picture would show another part of the emblem there.
    const QImage shown = fp->grab().toImage();
    for (const QPoint& at : {QPoint(0, 0), QPoint(150, 180), QPoint(296, 336), QPoint(40, 300)})
        QCOMPARE(shown.pixelColor(at), emblem.pixelColor(at));

    CheckLabel(sf, "Label1", {184, 16}, "Velmar");
    auto* label1 = sf->findChild<Label*>("Label1");
    QCOMPARE(label1->font().family(), QString("Bard"));
    QCOMPARE(label1->font().pixelSize(), 32);
    QVERIFY(label1->font().bold());
    QCOMPARE(label1->palette().color(QPalette::WindowText), QColor(Qt::black));
    // A child widget does not fill its background unless this is set, so without it the white
    // behind the letters would be missing and the picture would show through.
    QVERIFY(label1->autoFillBackground());
    QCOMPARE(label1->palette().color(QPalette::Window), QColor(Qt::white));

    auto* label2 = sf->findChild<Label*>("Label2");
    QVERIFY(label2);
    // right() is left plus width minus 1, so with the left edge at 16 the limit of 16 + 394 = 410
    // below lets the label be at most 394 pixels wide.
    QCOMPARE(label2->pos(), QPoint(16, 272));
    QVERIFY(label2->text().contains("Velmar"));
    QVERIFY(label2->text().contains("1.1"));
    QCOMPARE(label2->font().family(), QString("Bard"));
    QCOMPARE(label2->font().pixelSize(), 13);
    QVERIFY(label2->font().bold());
    QVERIFY(label2->autoFillBackground());
    // The one-line credit stays inside its design width.
    QVERIFY2(label2->geometry().right() < 16 + 394, qPrintable(QString::number(label2->width())));
    // Both labels lie over the picture.
    QVERIFY(sf->children().indexOf(label1) > sf->children().indexOf(fp));
    // Overlapping siblings paint in the order of the children list, the later one on top.
    QVERIFY(sf->children().indexOf(label2) > sf->children().indexOf(fp));

    auto* timer = sf->findChild<QTimer*>("Timer1");
    QVERIFY(timer);
    QCOMPARE(timer, sf->Timer1);
    QCOMPARE(timer->interval(), 3000);
    QVERIFY(timer->isActive());
    QVERIFY(p.quiet());
}

void SplashAboutTest::splashHiddenByTimer() {
    Program p;
    Tsf* sf = p.sf();
    // Changing the interval of a running timer restarts it, so the tick comes 20 ms from here
    // instead of 3 seconds after the start.
    sf->Timer1->setInterval(20);
    QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);
    const int ended = RunLoop([&] {
        // Runs after the splash's own handler of the same tick.
        QObject::connect(sf->Timer1, &QTimer::timeout, qApp, &SettleAndExit,
                         Qt::SingleShotConnection);
    });
    // The 42 shows that hiding the splash did not end the program: a quit would have made exec()
    // return another code first.
    QCOMPARE(ended, KeptRunning);
    QVERIFY(sf->isHidden());
    QVERIFY(p.dr()->isVisible());
    QCOMPARE(lastClosed.count(), 0);

    // Later ticks and showing it again leave it hidden.
    sf->Timer1->start(1);
    QTest::qWait(20);
    sf->Timer1Timer();
    sf->Open();
    QVERIFY(sf->isHidden());
    QVERIFY(p.quiet());
}

void SplashAboutTest::splashHiddenByClick_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QPoint>("at");
    // A point of the background lies left of the picture, below the top.
    QTest::newRow("background") << "sf" << QPoint(20, 150);
    // In window coordinates this is (56 + 150, -32 + 150) = (206, 118), between the title label,
    // whose top is at 16, and the credit label, whose top is at 272.
    QTest::newRow("picture") << "fp" << QPoint(150, 150);
    QTest::newRow("title label") << "Label1" << QPoint(5, 5);
    QTest::newRow("credit label") << "Label2" << QPoint(5, 5);
}

void SplashAboutTest::splashHiddenByClick() {
    QFETCH(QString, target);
    QFETCH(QPoint, at);

    Program p;
    Tsf* sf = p.sf();
    // findChild does not return the object it is called on, so the window itself needs its own
    // case.
    QWidget* w = target == "sf" ? sf : sf->findChild<QWidget*>(target);
    QVERIFY(w);
    // The user clicks the window at a point that the target covers and that
    // no control lying above it covers.
    const QPoint point = w->mapTo(sf, at);
    // What may cover the target depends on the stacking: the child widgets lie over the
    // background, the two labels lie over the picture, and nothing is listed over a label.
    const QList<QWidget*> above =
        target == "sf"
            ? sf->findChildren<QWidget*>()
            : (target == "fp" ? QList<QWidget*>{sf->Label1, sf->Label2} : QList<QWidget*>{});
    // geometry() is in the parent's coordinates, so the comparison holds for direct children of
    // the splash.
    for (QWidget* other : above)
        QVERIFY(!other->geometry().contains(point));
    const int ended = RunLoop([&] {
        QTest::mouseClick(sf, Qt::LeftButton, Qt::NoModifier, point);
        SettleAndExit();
    });
    QCOMPARE(ended, KeptRunning);
    QVERIFY(sf->isHidden());
    QVERIFY(p.dr()->isVisible());
    // A second click on the hidden window changes nothing.
    QTest::mouseClick(sf, Qt::LeftButton, Qt::NoModifier, point);
    QVERIFY(sf->isHidden());
    QVERIFY(p.quiet());
}

void SplashAboutTest::splashHiddenByKey_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("letter") << int(Qt::Key_A);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Shift") << int(Qt::Key_Shift);
}

void SplashAboutTest::splashHiddenByKey() {
    QFETCH(int, key);

    Program p;
    Tsf* sf = p.sf();
    // The key goes to the active window, so the splash has to be active before the press.
    QVERIFY(ShowActive(sf));
    QVERIFY(QApplication::activeWindow() == sf);
    const int ended = RunLoop([&] {
        PressKey(static_cast<Qt::Key>(key));
        SettleAndExit();
    });
    QCOMPARE(ended, KeptRunning);
    QVERIFY(sf->isHidden());
    QVERIFY(p.dr()->isVisible());
    QVERIFY(p.quiet());
}

void SplashAboutTest::keyForTheMainWindowLeavesSplash() {
    Program p;
    QVERIFY(ShowActive(p.dr()));
    PressKey(Qt::Key_A);
    QVERIFY(p.sf()->isVisible());
    QVERIFY(p.sf()->Timer1->isActive());
}

void SplashAboutTest::aboutLayout() {
    Program p;
    TAboutBox* about = p.about();
    QCOMPARE(about->objectName(), QString("AboutBox"));
    QVERIFY(about->isHidden());
    QCOMPARE(about->windowTitle(), QString("O programu \"Velmar\""));
    QCOMPARE(about->size(), QSize(298, 187));
    // Equal minimum and maximum sizes are what keep the user from resizing the box.
    QCOMPARE(about->minimumSize(), about->maximumSize());
    const Qt::WindowFlags flags = about->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QCOMPARE(about->font().family(), QString("MS Sans Serif"));
    QCOMPARE(about->font().pixelSize(), 11);

    auto* panel = about->findChild<QFrame*>("Panel1");
    QVERIFY(panel);
    QCOMPARE(panel->geometry(), QRect(8, 8, 281, 137));
    QCOMPARE(panel->frameShadow(), QFrame::Sunken);
    QVERIFY(panel->frameWidth() > 0);

    auto* pi = about->findChild<Image*>("PI");
    QVERIFY(pi);
    QCOMPARE(pi->parentWidget(), panel);
    // The picture is placed relative to the panel, and Stretch scales the 300 by 360 emblem down
    // to 65 by 73.
    QCOMPARE(pi->geometry(), QRect(8, 8, 65, 73));
    QCOMPARE(pi->mode(), Image::Mode::Stretch);
    QCOMPARE(pi->picture().toImage(), p.dr()->emblem().toImage());

    CheckLabel(panel, "ProductName", {88, 16}, "Product Name: Velmar");
    CheckLabel(panel, "Version", {88, 40}, "Version: 1.1");
    auto* credit = panel->findChild<Label*>("Copyright");
    QVERIFY(credit);
    QCOMPARE(credit->pos(), QPoint(8, 96));
    // A four-digit year from 1900 to 2099 standing as a word of its own passes, so the year can
    // change without touching this test.
    QVERIFY(credit->text().contains(QRegularExpression("\\b(19|20)\\d\\d\\b")));

    auto* ok = about->findChild<QPushButton*>("OKButton");
    QVERIFY(ok);
    QCOMPARE(ok->parentWidget(), about);
    QCOMPARE(ok->geometry(), QRect(118, 154, 65, 26));
    QCOMPARE(ok->text(), QString("OK"));
    QCOMPARE(about->defaultButton(), ok);
}

void SplashAboutTest::programShowsOneAboutBox() {
    Program p;
    QCOMPARE(CountAboutBoxes(), 1);
    p.dr()->progr->trigger();
    QVERIFY(p.about()->isVisible());
    QVERIFY(ShowActive(p.about()));
    QCOMPARE(QApplication::focusWidget(), p.about()->OKButton);
    // The second command, given while the box is open, must reuse the same object, so the count
    // stays at 1.
    p.dr()->progr->trigger();
    QVERIFY(p.about()->isVisible());
    QCOMPARE(CountAboutBoxes(), 1);
    // The main window stays usable meanwhile.
    QVERIFY(!p.about()->isModal());
    QVERIFY(p.dr()->isEnabled());

    // Escape does nothing.
    PressKey(Qt::Key_Escape);
    QVERIFY(p.about()->isVisible());
    QVERIFY(p.quiet());
}

void SplashAboutTest::aboutBoxHidden_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("OK clicked") << "click";
    QTest::newRow("Enter") << "enter";
    QTest::newRow("closed by the program") << "close";
    // The close button and Alt+F4 arrive as the window system's close request.
    QTest::newRow("closed by the window system") << "system close";
}

void SplashAboutTest::aboutBoxHidden() {
    QFETCH(QString, how);

    Program p;
    // With the splash gone, the main window is what has to keep the program running when the about
    // box closes.
    p.sf()->hide();
    TAboutBox* about = p.about();
    // Shown and hidden any number of times.
    for (int round = 0; round < 2; ++round) {
        p.dr()->progr->trigger();
        // The native window must exist before windowHandle() can be used below; showing the box
        // creates it.
        QVERIFY(ShowActive(about));
        const int ended = RunLoop([&] {
            if (how == "click")
                QTest::mouseClick(about->OKButton, Qt::LeftButton);
            else if (how == "enter")
                PressKey(Qt::Key_Return);
            else if (how == "close")
                about->close();
            else
                about->windowHandle()->close();
            // Whichever way was used, it ran inside the loop, so a quit caused by the closing
            // would reach exec() before KeptRunning does.
            SettleAndExit();
        });
        QCOMPARE(ended, KeptRunning);
        QVERIFY(about->isHidden());
        QVERIFY(p.dr()->isVisible());
        QCOMPARE(CountAboutBoxes(), 1);
    }
    QVERIFY(p.quiet());
}

QTEST_MAIN(SplashAboutTest)
#include "tst_splash_about.moc"
