// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Takes the screenshots of the README and the user guide: starts the windows
// in the current directory (a copy of the sample bestiaries), sets up each
// scene as a user would (picks in the combo boxes, checks, typed amounts,
// button clicks and menu commands) and saves each window's picture as PNG
// into the folder given as the argument.
//
// The clock is fixed, so the rolls come out the same on every run. Messages
// and errors are written to the standard error stream instead of shown; any
// of them, or a scene check that fails, means that a scene went wrong, and
// the tool then ends with a non-zero status.

#include "ui/CombatPanel.h"
#include "ui/DicePanel.h"
#include "ui/Forms.h"
#include "ui/TAboutBox.h"
#include "ui/TDR.h"
#include "ui/TFilenam.h"
#include "ui/TSmaz.h"
#include "ui/Tnova.h"
#include "ui/Tsf.h"
#include "ui/controls/CheckBox.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/Fonts.h"
#include "ui/controls/Label.h"
#include "ui/controls/Memo.h"
#include "ui/controls/MessageSink.h"
#include "ui/controls/RadioGroup.h"
#include "ui/controls/SpinButton.h"
#include "ui/controls/SpinEdit.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <algorithm>
#include <cstdio>

using namespace velmar;

namespace {

// 12:34:56.789 UTC.
constexpr std::uint32_t FixedTime = ((12 * 60 + 34) * 60 + 56) * 1000 + 789;

// Writes every message and error to the standard error stream and counts
// them, so that no modal box ever waits for a click.
class ReportingSink : public MessageSink {
public:
    ReportingSink() { SetMessageSink(this); }
    ~ReportingSink() override { SetMessageSink(nullptr); }
    ReportingSink(const ReportingSink&) = delete;
    ReportingSink& operator=(const ReportingSink&) = delete;

    void message(const QString& text) override { report("message", text); }
    void error(const QString& text) override { report("error", text); }
    int count() const { return m_count; }

private:
    void report(const char* kind, const QString& text) {
        ++m_count;
        std::fprintf(stderr, "velmar_screenshots: unexpected %s: %s\n", kind,
                     text.toUtf8().constData());
    }

    int m_count = 0;
};

class Shooter {
public:
    explicit Shooter(const QString& folder) : m_folder(folder) {}

    // Lets the windows lay themselves out and paint, then saves the window.
    void shoot(QWidget* window, const QString& name) {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        const QString path = m_folder + QLatin1Char('/') + name;
        if (!window->grab().save(path)) {
            std::fprintf(stderr, "velmar_screenshots: cannot save %s\n", path.toUtf8().constData());
            ++m_failures;
        }
    }
    int failures() const { return m_failures; }

private:
    QString m_folder;
    int m_failures = 0;
};

// Sets the combo box's text as a pick would leave it and runs the change
// handler, as the box's change event does.
template <class Handler> void Pick(ComboBox* box, const char* utf8Text, Handler handler) {
    box->setText(QString::fromUtf8(utf8Text));
    Guard(handler);
}

// A scene that did not come out as planned (a name not found, say) shows no
// message of its own, so each scene checks its outcome.
int g_failedChecks = 0;

void Expect(bool condition, const char* what) {
    if (!condition) {
        ++g_failedChecks;
        std::fprintf(stderr, "velmar_screenshots: scene check failed: %s\n", what);
    }
}

void ClickTimes(QAbstractButton* button, int times) {
    for (int i = 0; i < times; ++i)
        button->click();
}

// A creature card, three dice in six sides and one roll.
void MainWindowScene(TDR& window) {
    Pick(window.CBS, "podzemi.bst", [&] { window.CBSChange(); });
    Pick(window.CB, "Skřet náčelník", [&] { window.CBChange(); });
    Expect(window.list->lineCount() == 16, "the card of Skřet náčelník is shown");
    DicePanel& dice = window.dice();
    dice.druh->button(2)->click(); // "6"
    ClickTimes(dice.SpinButton1->upButton(), 2);
    dice.Button1->click();
    Expect(dice.k->text() == QStringLiteral("k6") && dice.x->text() == QStringLiteral("3"),
           "the dice are set to 3k6");
}

// Three goblin shamans: one lightly hit with magic points, one badly
// wounded, one dead; the fourth slot stays idle.
void FightScene(TDR& window) {
    Pick(window.CB, "Skřet šaman", [&] { window.CBChange(); });
    CombatPanel& combat = window.combat();
    for (int i = 0; i < 3; ++i)
        combat.N[i]->setChecked(true);

    auto damage = [&](int index, int amount) {
        const CombatPanel::SlotControls& s = combat.controls(index);
        s.dse->setValue(amount);
        s.d->click();
    };
    auto maxLives = [&](int index) { return combat.slot(index).MaxLives; };

    // Slot 1 loses a life if it can spare it without being marked.
    if (maxLives(0) - 1 > std::max(combat.slot(0).WoundThreshold, 1))
        damage(0, 1);
    ClickTimes(combat.controls(0).msb->upButton(), 5);

    // Slot 2 falls to its wound threshold (or to its last life).
    damage(1, maxLives(1) - std::max(combat.slot(1).WoundThreshold, 1));
    ClickTimes(combat.controls(1).msb->upButton(), 2);

    // Slot 3 takes all its lives.
    damage(2, maxLives(2));
    Expect(!combat.slot(1).mark.empty() && combat.slot(2).IsDead,
           "slot 2 is badly wounded and slot 3 dead");
}

// The editor open on a creature of the first bestiary file.
void EditorScene(TDR& window) {
    window.Upravit->trigger();
    Tnova& editor = *Forms().nova;
    Pick(editor.bytost, "Hejkal", [&] { editor.bytostChange(); });
    Expect(editor.isVisible() && editor.nazev->text() == QStringLiteral("Hejkal"),
           "the editor shows Hejkal");
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Velmar");
    InstallFontSubstitutes();
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString(".");
    QDir().mkpath(out);

    ReportingSink sink;
    velmar::FixedClock clock(FixedTime);
    Shooter shooter(out);
    {
        VelmarForms forms(clock);
        TDR& window = *Forms().DR;

        shooter.shoot(Forms().sf, "splash.png");
        Forms().sf->FormClick();

        MainWindowScene(window);
        shooter.shoot(&window, "main-window.png");

        FightScene(window);
        shooter.shoot(&window, "fight.png");

        EditorScene(window);
        shooter.shoot(Forms().nova, "editor.png");
        Forms().nova->Storno->click();

        window.novy->trigger();
        Forms().Filenam->Fn->setText(QString::fromUtf8("draci"));
        shooter.shoot(Forms().Filenam, "new-file.png");
        Forms().Filenam->Storno->click();

        window.Smazat->trigger();
        Forms().Smaz->s->setText(QStringLiteral("nemrtvi.bst"));
        shooter.shoot(Forms().Smaz, "delete-file.png");
        Forms().Smaz->Storno->click();

        window.progr->trigger();
        shooter.shoot(Forms().AboutBox, "about.png");
        Forms().AboutBox->OKButton->click();
    }
    return shooter.failures() == 0 && sink.count() == 0 && g_failedChecks == 0 ? 0 : 1;
}
