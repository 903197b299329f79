// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The control layer: codec, messages and the guard, default button and form,
// combo box, spin edit, spin button, check box, radio group, label, memo and
// image.

#include "GuiTestSupport.h"

#include "core/Errors.h"
#include "core/TextLimits.h"
#include "ui/Messages.h"
#include "ui/controls/CheckBox.h"
#include "ui/controls/Codec.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/DefaultButton.h"
#include "ui/controls/Fonts.h"
#include "ui/controls/Form.h"
#include "ui/controls/Image.h"
#include "ui/controls/Label.h"
#include "ui/controls/LineEdit.h"
#include "ui/controls/Memo.h"
#include "ui/controls/MessageSink.h"
#include "ui/controls/RadioGroup.h"
#include "ui/controls/SpinButton.h"
#include "ui/controls/SpinEdit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <stdexcept>

using namespace velmar;

// Drives the custom Qt controls with synthetic keys, clicks and clipboard pastes, then compares
// their text, signals, focus and geometry with fixed expectations. Qt Test runs the private slots
// in order: initTestCase first, and a slot ending in _data fills the rows that the slot of the
// same name reads through QFETCH. The test slots build their own widgets, so they share just the
// process-wide things: the clipboard, the fonts and the current message sink. Tests that send keys
// or check focus first pass the window to ShowActive, since focus needs an active window. A
// RecordingSink collects messages while it is in scope; the dialog test removes the sink so that
// real boxes open.
class TestControls : public QObject {
    Q_OBJECT

private slots:
    // Every control gets the program's fonts, so that fonts installed on the
    // machine cannot move a layout.
    void initTestCase() { InstallFontSubstitutes(); }
    void codecRoundTripsEveryByte();
    void codecRefusesWhatTheCodePageCannotHold();
    void fileNamesKeepTheirNativeBytes();
    void filteredEditRefusesCharacters_data();
    void filteredEditRefusesCharacters();

    void guardShowsErrorBoxText_data();
    void guardShowsErrorBoxText();
    void guardKeepsEarlierChanges();
    void connectGuardedPassesOrDropsArguments();
    void dialogsHaveTheirLook_data();
    void dialogsHaveTheirLook();

    void enterGoesToTheDefaultButton_data();
    void enterGoesToTheDefaultButton();
    void defaultButtonWorksOnAMainWindow();
    void formHidesOnCloseAndIgnoresEscape();

    void comboCodeChangesAreSilent();
    void comboUserEditsFireChanged();
    void comboPickSetsTextAndFiresOnce();
    void comboQtNeverRewritesTheText();
    void comboArrowKeysPick();
    void comboTakesManyItems();
    void comboShowsALongTextCutAndKeepsItWhole_data();
    void comboShowsALongTextCutAndKeepsItWhole();
    void lineEditShowsALongTextCutAndKeepsItWhole_data();
    void lineEditShowsALongTextCutAndKeepsItWhole();

    void spinTyping_data();
    void spinTyping();
    void spinFocusLossClamps_data();
    void spinFocusLossClamps();
    void spinArrowsAndKeysStep();
    void spinRangeRules();
    void spinPasteIsNotFiltered();

    void spinButtonClicksAndRepeats();
    void spinButtonRepeatIsTimed_data();
    void spinButtonRepeatIsTimed();
    void checkBoxFiresOnStateChange();
    void radioGroupFiresOnNewItemOnly();
    void labelFitsItsTextAndAnchor();
    void labelDrawsGreyedWhenDisabled();
    void memoHoldsLinesUnwrapped();
    void imageModes_data();
    void imageModes();
};

// ---- codec ----------------------------------------------------------------

void TestControls::codecRoundTripsEveryByte() {
    // The string holds byte b at index b, so an index into the decoded text below is also the byte
    // value it came from.
    std::string all;
    // The counter is an int because a char-sized one would wrap before it reached 256 and the loop
    // would not end.
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    const QString text = ToUi(all);
    // One QChar per byte: nothing is dropped or merged, including the few byte values to which
    // Windows-1250 assigns no character. Those must survive too, or loading and saving data would
    // alter it.
    QCOMPARE(text.size(), 256);
    QCOMPARE(text.at(0xE8), QChar(u'č'));
    QCOMPARE(text.at(0x80), QChar(u'€'));
    const auto back = FromUi(text);
    QVERIFY(back.has_value());
    QVERIFY(*back == all);
}

void TestControls::codecRefusesWhatTheCodePageCannotHold() {
    // One character without a code page equivalent makes the whole conversion return no value;
    // there is no partial result to use by mistake.
    QVERIFY(!FromUi(QStringLiteral("Orc ✓")).has_value());
    QVERIFY(!FromUi(QString::fromUtf8("\xF0\x9F\x90\x89")).has_value()); // outside the BMP
    // The refusal is the program's own message and names the character, and
    // the field when one is given.
    QVERIFY_THROWS_EXCEPTION(OwnMessage, FromUiOrThrow(QStringLiteral("✓")));
    // The expected message is built in two ways. With an empty field name it starts with "Text
    // obsahuje"; with a name it starts with "Pole", and the name loses its trailing colon, so
    // "Název:" is quoted as „Název“. In "a✓b€" the euro sign is representable, so the check mark
    // is the one named. The last row is a surrogate pair, D83D DC09, which has to be reported as
    // the single code point U+1F409.
    const struct {
        QString text;
        QString field;
        QString said;
    } refusals[] = {
        {QStringLiteral("Orc ✓"), QString(),
         QStringLiteral(
             "Text obsahuje znak „✓“ (U+2713), který kódování Windows-1250 neumí uložit.")},
        {QStringLiteral("a✓b€"), QStringLiteral("Název:"),
         QStringLiteral("Pole „Název“ obsahuje znak „✓“ (U+2713), který kódování Windows-1250 "
                        "neumí uložit.")},
        {QString::fromUtf8("x\xF0\x9F\x90\x89"), QStringLiteral("Poklady:"),
         QStringLiteral("Pole „Poklady“ obsahuje znak „🐉“ (U+1F409), který kódování "
                        "Windows-1250 neumí uložit.")},
    };
    for (const auto& r : refusals) {
        try {
            FromUiOrThrow(r.text, r.field);
            // Reached when the call above did not throw. QFAIL records the failure and leaves the
            // test function, so a missing refusal cannot pass unnoticed.
            QFAIL("no refusal");
        } catch (const OwnMessage& e) {
            QCOMPARE(e.text(), r.said);
            // A refusal is the user's matter and goes to the plain message box, not to the error
            // box.
            QCOMPARE(e.box(), Box::Message);
        }
    }
    // In Windows-1250 Ž is 8E and á is E1. The r can follow the escape directly because it is not
    // a hexadecimal digit.
    QVERIFY(FromUiOrThrow(QStringLiteral("Žár")) == "\x8E\xE1r");
    // The lossy variant does not refuse: it puts a question mark in place of what the code page
    // lacks and keeps the rest.
    QVERIFY(FromUiLossy(QStringLiteral("1✓2")) == "1?2");
}

void TestControls::fileNamesKeepTheirNativeBytes() {
    // The literal is split because a hexadecimal escape takes in as many digits as follow it, and
    // the e of "ert" is one: written together, \x8De would be read as a single value.
    const std::string utf8 = "\xC4\x8D"
                             "ert.bst"; // "čert.bst" in UTF-8
    // File names are not run through the Windows-1250 codec. There č would be the one byte E8,
    // while here it is the two bytes C4 8D, and they must come back unchanged or the file could
    // not be found again.
    QCOMPARE(FileNameToUi(utf8), QStringLiteral("čert.bst"));
    QVERIFY(FileNameFromUi(FileNameToUi(utf8)) == utf8);
}

void TestControls::filteredEditRefusesCharacters_data() {
    QTest::addColumn<QString>("typed");
    // A null string means that the row pastes nothing.
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("expected");
    QTest::newRow("czech letters")
        << QStringLiteral("ďábel") << QString() << QStringLiteral("ďábel");
    QTest::newRow("euro sign held") << QStringLiteral("5€") << QString() << QStringLiteral("5€");
    // Typed characters are judged one by one, so the neighbours of a refused one stay: "a✓b" gives
    // "ab".
    QTest::newRow("check mark refused")
        << QStringLiteral("a✓b") << QString() << QStringLiteral("ab");
    QTest::newRow("cyrillic refused") << QStringLiteral("xЖ") << QString() << QStringLiteral("x");
    QTest::newRow("plain paste") << QStringLiteral("a") << QStringLiteral("bc")
                                 << QStringLiteral("abc");
    // A paste is taken whole or not at all. The b before the line break would be acceptable by
    // itself, yet the field keeps just the typed "a".
    QTest::newRow("multi-line paste refused")
        << QStringLiteral("a") << QStringLiteral("b\nc") << QStringLiteral("a");
    QTest::newRow("CR paste refused")
        << QStringLiteral("a") << QStringLiteral("b\rc") << QStringLiteral("a");
    // A string of one NUL has length 1 and is not null, so this row does go through the paste
    // step.
    QTest::newRow("NUL paste refused")
        << QStringLiteral("a") << QString(QChar(u'\0')) << QStringLiteral("a");
    QTest::newRow("foreign paste refused")
        << QStringLiteral("a") << QStringLiteral("b✓") << QStringLiteral("a");
}

void TestControls::filteredEditRefusesCharacters() {
    QFETCH(QString, typed);
    QFETCH(QString, pasted);
    QFETCH(QString, expected);
    QWidget window;
    auto* edit = new QLineEdit(&window);
    InstallCp1250Filter(edit);
    QVERIFY(ShowActive(&window));
    TypeInto(edit, typed);
    // This has to be isNull and not a comparison of content, because null is the mark for "no
    // paste" in the rows.
    if (!pasted.isNull()) {
        QApplication::clipboard()->setText(pasted);
        edit->paste();
    }
    QCOMPARE(edit->text(), expected);
}

// ---- messages and the guard -----------------------------------------------

void TestControls::guardShowsErrorBoxText_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("shown");
    // The number picks the exception that the test throws; exceptions are not passed through the
    // data table themselves.
    QTest::newRow("conversion gets a full stop")
        << 0 << QStringLiteral("'3x' is not a valid integer value.");
    QTest::newRow("list index keeps its parenthesis")
        << 1 << QStringLiteral("List index out of bounds (7)");
    QTest::newRow("any std exception") << 2 << QStringLiteral("Soubor je poškozen.");
    QTest::newRow("not an exception class") << 3 << QStringLiteral("Unknown error.");
}

void TestControls::guardShowsErrorBoxText() {
    QFETCH(int, kind);
    QFETCH(QString, shown);
    // The sink must exist before Guard runs. Without it the error would open a modal box and the
    // test would wait for someone to close it.
    RecordingSink sink;
    Guard([kind] {
        switch (kind) {
        case 0:
            throw velmar::ConvertError("3x");
        case 1:
            throw velmar::ListIndexError(7);
        case 2:
            throw std::runtime_error("Soubor je poškozen.");
        default:
            // An int has no common base with the standard exceptions, so Guard needs a catch-all
            // for it and has no text to show beyond the fixed one.
            throw 42;
        }
    });
    QCOMPARE(sink.errors, QStringList{shown});
    // The two lists are separate, so this shows that a caught exception went to the error box
    // alone.
    QVERIFY(sink.messages.isEmpty());
}

void TestControls::guardKeepsEarlierChanges() {
    RecordingSink sink;
    int steps = 0;
    // Guard stops the exception but undoes nothing. The increment made before the throw stays, and
    // the second Guard adds another, which gives 2.
    Guard([&] {
        ++steps;
        throw velmar::WriteError();
    });
    Guard([&] { ++steps; });
    QCOMPARE(steps, 2);
    QCOMPARE(sink.errors, QStringList{QStringLiteral("Stream write error.")});
    {
        // Sinks nest: the newest one in scope receives the messages. The check after this block
        // expects the outer list to hold just "x", so the text shown here must not have reached
        // the outer sink.
        RecordingSink inner;
        ShowMessage(QStringLiteral("Není uložen žádný soubor."));
        QCOMPARE(inner.messages.size(), 1);
    }
    // The outer sink is back once the inner one is gone.
    ShowMessage(QStringLiteral("x"));
    QCOMPARE(sink.messages, QStringList{QStringLiteral("x")});
}

void TestControls::connectGuardedPassesOrDropsArguments() {
    RecordingSink sink;
    QWidget window;
    auto* box = new QCheckBox(&window);
    bool seen = false;
    int plain = 0;
    // The first slot takes the signal's bool and the second takes nothing, so connectGuarded has
    // to accept both shapes and drop the argument for the latter.
    connectGuarded(box, &QCheckBox::toggled, &window, [&](bool on) { seen = on; });
    connectGuarded(box, &QCheckBox::toggled, &window, [&] {
        ++plain;
        // The throw happens inside signal emission, and Qt does not support exceptions that pass
        // through its signal code. The guard around the slot has to turn it into an error message
        // first.
        throw velmar::ConvertError("");
    });
    // The slots run directly within this call, in the order of connection, so the results can be
    // checked at once without an event loop.
    box->setChecked(true);
    QVERIFY(seen);
    QCOMPARE(plain, 1);
    QCOMPARE(sink.errors, QStringList{QStringLiteral("'' is not a valid integer value.")});
}

void TestControls::dialogsHaveTheirLook_data() {
    QTest::addColumn<bool>("isError");
    QTest::addColumn<int>("closeKey");
    QTest::newRow("message, Enter") << false << int(Qt::Key_Return);
    QTest::newRow("message, Escape") << false << int(Qt::Key_Escape);
    QTest::newRow("error, Enter") << true << int(Qt::Key_Return);
}

void TestControls::dialogsHaveTheirLook() {
    QFETCH(bool, isError);
    QFETCH(int, closeKey);
    // With no sink set, the calls below open a real QMessageBox, which is what this test inspects.
    SetMessageSink(nullptr);
    QString caption;
    QString text;
    // The start value is -1 because NoIcon is 0: if the timer found no box, a start value of 0
    // would pass as the right icon for a message.
    int icon = -1;
    int buttons = 0;
    bool modal = false;
    // The timer is armed before the box opens because ShowError and ShowMessage return only once
    // the box is closed. The lambda runs inside the box's own event loop, reads it and then closes
    // it.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        // The properties are copied out before the key press, since the box may no longer exist
        // once it is closed.
        caption = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons = static_cast<int>(box->buttons().size());
        modal = box->isModal();
        QTest::keyClick(box, Qt::Key(closeKey));
    });
    // A box that did not close would hang here; the test's time limit catches it.
    if (isError)
        ShowError(QStringLiteral("Cannot open file a.bst"));
    else
        ShowMessage(QStringLiteral("Není uložen <b>žádný</b> soubor."));
    QCOMPARE(caption, QStringLiteral("Velmar"));
    // The tags must come back exactly as they were passed in; escaping or stripping them on the
    // way to the box would fail here.
    QCOMPARE(text, isError ? QStringLiteral("Cannot open file a.bst")
                           : QStringLiteral("Není uložen <b>žádný</b> soubor."));
    QCOMPARE(icon, int(isError ? QMessageBox::Critical : QMessageBox::NoIcon));
    QCOMPARE(buttons, 1);
    QVERIFY(modal);
}

// ---- default button and form ----------------------------------------------

namespace {

// A dialog-like form with one control of every kind and two buttons.
struct EnterForm {
    // The object names given here are the values of the "focused" column, and the test looks the
    // controls up by them. A renamed control needs its row changed too.
    EnterForm() : form(nullptr, Form::Frame::Dialog) {
        form.setClientSize(400, 300);
        auto* line = new QLineEdit(&form);
        line->setObjectName("line");
        auto* spin = new SpinEdit(&form, 0, 10, 3);
        spin->setObjectName("spin");
        spin->setGeometry(0, 30, 60, 23);
        auto* combo = new ComboBox(&form);
        combo->setObjectName("combo");
        combo->setGeometry(0, 60, 100, 21);
        combo->setItems({"Orc", "Elf"});
        auto* editor = new QPlainTextEdit(&form);
        editor->setObjectName("editor");
        editor->setGeometry(0, 90, 100, 40);
        auto* memo = new Memo(&form);
        memo->setObjectName("memo");
        memo->setGeometry(0, 140, 100, 40);
        auto* check = new CheckBox(&form, "x");
        check->setObjectName("check");
        check->setGeometry(0, 190, 100, 20);
        other = new QPushButton("Storno", &form);
        other->setObjectName("other");
        other->setGeometry(200, 0, 80, 25);
        ok = new QPushButton("OK", &form);
        ok->setObjectName("ok");
        ok->setGeometry(200, 30, 80, 25);
        // "Storno" is created before "OK", so the default button is the one set here and not
        // merely the first one made.
        form.setDefaultButton(ok);
    }
    Form form;
    // Both buttons are children of form, which deletes them; the pointers are valid as long as the
    // struct lives.
    QPushButton* ok;
    QPushButton* other;
};

} // namespace

void TestControls::enterGoesToTheDefaultButton_data() {
    QTest::addColumn<QString>("focused");
    // Both click counts are per key press. The test presses two keys and expects twice the number.
    QTest::addColumn<int>("okClicks");
    QTest::addColumn<int>("otherClicks");
    QTest::newRow("line edit") << "line" << 1 << 0;
    QTest::newRow("spin edit") << "spin" << 1 << 0;
    QTest::newRow("editable combo") << "combo" << 1 << 0;
    QTest::newRow("check box") << "check" << 1 << 0;
    // A read-only field has no use for Enter and lets it through to the default button, while the
    // editable one below keeps it as a line break.
    QTest::newRow("read-only memo") << "memo" << 1 << 0;
    QTest::newRow("editable multi-line keeps Enter") << "editor" << 0 << 0;
    // A focused button takes Enter for itself, so the default button must not fire as well.
    QTest::newRow("focused button clicks itself") << "other" << 0 << 1;
}

void TestControls::enterGoesToTheDefaultButton() {
    QFETCH(QString, focused);
    QFETCH(int, okClicks);
    QFETCH(int, otherClicks);
    EnterForm f;
    QSignalSpy okSpy(f.ok, &QPushButton::clicked);
    QSignalSpy otherSpy(f.other, &QPushButton::clicked);
    QVERIFY(ShowActive(&f.form));
    auto* target = Find<QWidget>(&f.form, qPrintable(focused));
    QVERIFY(target);
    target->setFocus(Qt::TabFocusReason);
    // The focused widget is read back and not assumed to be the target, because a compound control
    // may pass the focus on: a SpinEdit gives it to its inner edit.
    QWidget* focusBefore = QApplication::focusWidget();
    QVERIFY(focusBefore);
    // The main and the keypad Enter are different keys in Qt, and the keypad one also carries a
    // modifier. A check for Key_Return without modifiers would miss the second press.
    PressKey(Qt::Key_Return);
    PressKey(Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(okSpy.count(), 2 * okClicks);
    QCOMPARE(otherSpy.count(), 2 * otherClicks);
    // Enter must not move the focus. Leaving a field can change its text, as a spin edit clamps
    // then, and the click would see another value than the one typed.
    QCOMPARE(QApplication::focusWidget(), focusBefore);

    // A disabled default button is not clicked.
    f.ok->setEnabled(false);
    // The spy still holds the clicks from the two presses above.
    okSpy.clear();
    PressKey(Qt::Key_Return);
    QCOMPARE(okSpy.count(), 0);
}

void TestControls::defaultButtonWorksOnAMainWindow() {
    QMainWindow window;
    auto* central = new QWidget(&window);
    window.setCentralWidget(central);
    auto* spin = new SpinEdit(central, 1, 2, 1);
    spin->setGeometry(0, 0, 80, 27);
    auto* roll = new QPushButton("Házej", central);
    roll->setGeometry(0, 40, 100, 25);
    // A QMainWindow has no default button of its own as a QDialog has, so this object supplies
    // one. The window is its parent and deletes it.
    auto* d = new DefaultButton(&window);
    d->setButton(roll);
    QSignalSpy spy(roll, &QPushButton::clicked);
    QVERIFY(ShowActive(&window));
    // A typed bound reaches the roll unclamped: Enter does not leave the field.
    TypeInto(spin, "5");
    PressKey(Qt::Key_Return);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(QApplication::focusWidget(), spin->edit());
    // The field starts with "1" and the typed 5 is appended, which gives 15. The maximum is 2, so
    // a clamp on Enter would have left "2".
    QCOMPARE(spin->text(), QStringLiteral("15"));
}

void TestControls::formHidesOnCloseAndIgnoresEscape() {
    // QPointer turns null when its object is deleted, which is how the test can tell after close()
    // whether the form still exists.
    QPointer<Form> form = new Form(nullptr, Form::Frame::Dialog);
    form->setClientSize(162, 106);
    QVERIFY(!form->testAttribute(Qt::WA_DeleteOnClose));
    // Equal minimum and maximum sizes make the dialog frame a fixed-size one.
    QCOMPARE(form->minimumSize(), QSize(162, 106));
    QCOMPARE(form->maximumSize(), QSize(162, 106));
    QVERIFY(form->windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!(form->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(ShowActive(form));
    const QPoint centre = form->screen()->availableGeometry().center();
    // The form opens in the middle of the screen's free area. The horizontal and vertical
    // distances together may be up to 40 pixels, which leaves room for the window frame and for
    // rounding.
    QVERIFY((form->frameGeometry().center() - centre).manhattanLength() <= 40);

    // A plain QDialog would treat Escape as a rejection and close.
    QTest::keyClick(form, Qt::Key_Escape);
    QVERIFY(form->isVisible());
    form->close();
    QApplication::processEvents();
    QVERIFY(form);
    QVERIFY(!form->isVisible());
    // The form has no parent, and closing it merely hid it, so it is deleted by hand.
    delete form;
}

// ---- combo box ------------------------------------------------------------

void TestControls::comboCodeChangesAreSilent() {
    QWidget window;
    // Declared after window, the box is destroyed first and takes itself off its parent's list. In
    // the opposite order the window would try to delete an object on the stack.
    ComboBox box(&window);
    QSignalSpy spy(&box, &ComboBox::changed);
    box.setText("elf");
    // The list replaces the items and leaves the text alone. Duplicates are kept, so the count is
    // 3, and "elf" is not matched to "Elf", so nothing becomes selected.
    box.setItems({"Orc", "Elf", "Orc"});
    QCOMPARE(box.text(), QStringLiteral("elf"));
    QCOMPARE(box.count(), 3);
    QCOMPARE(box.selectedIndex(), -1);
    // From code, selection and text are independent: item 1 is selected while the text stays
    // "elf".
    box.setSelectedIndex(1);
    QCOMPARE(box.selectedIndex(), 1);
    QCOMPARE(box.text(), QStringLiteral("elf"));
    // With three items the last index is 2. An index past the end clears the selection and is
    // neither clamped nor an error.
    box.setSelectedIndex(3);
    QCOMPARE(box.selectedIndex(), -1);
    QCOMPARE(box.item(2), QStringLiteral("Orc"));
    // An index outside the list reads as an empty string on both sides, so callers may pass the -1
    // of an empty selection.
    QCOMPARE(box.item(3), QString());
    QCOMPARE(box.item(-1), QString());
    box.setItems({"Trol"});
    QCOMPARE(box.text(), QStringLiteral("elf"));
    box.clearAll();
    QCOMPARE(box.text(), QString());
    QCOMPARE(box.count(), 0);
    QCOMPARE(spy.count(), 0);
}

void TestControls::comboUserEditsFireChanged() {
    QWidget window;
    auto* box = new ComboBox(&window);
    box->setItems({"Orc"});
    QSignalSpy spy(box, &ComboBox::changed);
    QStringList seen;
    // The lambda reads the text during the signal, which shows that the text is already up to date
    // when a listener is called.
    connect(box, &ComboBox::changed, box, [&] { seen << box->text(); });
    QVERIFY(ShowActive(&window));
    TypeInto(box, "Oč");
    QTest::keyClick(box, Qt::Key_Backspace);
    QCOMPARE(seen, (QStringList{"O", "Oč", "O"}));
    TypeInto(box, "✓"); // refused: no change, no signal
    QCOMPARE(spy.count(), 3);
}

void TestControls::comboPickSetsTextAndFiresOnce() {
    QWidget window;
    auto* box = new ComboBox(&window);
    box->setGeometry(0, 0, 150, 21);
    box->setItems({"Orc", "Elf", "Trol"});
    // The start text is not in the list, so the first pick has to replace free text and not just
    // move a selection.
    box->setText("něco");
    QVERIFY(ShowActive(&window));
    QStringList seen;
    connect(box, &ComboBox::changed, box, [&] { seen << box->text(); });
    // Item 0 is picked twice in a row. The second pick changes neither text nor selection and
    // still has to fire once.
    for (int k : {2, 0, 0}) {
        seen.clear();
        PickItem(box, k);
        QCOMPARE(seen, QStringList{box->item(k)});
        QCOMPARE(box->text(), box->item(k));
        QCOMPARE(box->selectedIndex(), k);
    }
    // The list opens on the box's own selection.
    box->setSelectedIndex(1);
    box->showPopup();
    // The row comes from selectedIndex, not from a search for the text: the box still shows "Orc"
    // from the last pick, yet the list opens on row 1.
    QCOMPARE(box->view()->currentIndex().row(), 1);
    box->hidePopup();
}

void TestControls::comboQtNeverRewritesTheText() {
    QWidget window;
    auto* box = new ComboBox(&window);
    auto* other = new QLineEdit(&window);
    other->move(0, 40);
    box->setItems({"Orc", "Elf"});
    QVERIFY(ShowActive(&window));
    QSignalSpy spy(box, &ComboBox::changed);
    // QComboBox alone would match "orc" to "Orc" and rewrite the text on
    // Enter or on leaving the field.
    TypeInto(box, "orc");
    QTest::keyClick(box, Qt::Key_Return);
    other->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QCOMPARE(box->text(), QStringLiteral("orc"));
    // An editable QComboBox also inserts unknown text as a new item on Enter by default; the count
    // shows that this does not happen either.
    QCOMPARE(box->count(), 2);
    QCOMPARE(box->selectedIndex(), -1);
    // One signal for each typed letter of "orc"; Enter and the loss of focus add none.
    QCOMPARE(spy.count(), 3);
}

void TestControls::comboArrowKeysPick() {
    QWidget window;
    auto* box = new ComboBox(&window);
    box->setItems({"Orc", "Elf"});
    QVERIFY(ShowActive(&window));
    QStringList seen;
    connect(box, &ComboBox::changed, box, [&] { seen << box->text(); });
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Down);
    QTest::keyClick(box, Qt::Key_Down);
    QTest::keyClick(box, Qt::Key_Down); // at the last item: nothing
    QTest::keyClick(box, Qt::Key_Up);
    // From no selection, Down goes to item 0 and then to item 1. The third Down has nowhere to go
    // and stays silent, and Up returns to item 0, so four keys give three signals.
    QCOMPARE(seen, (QStringList{"Orc", "Elf", "Orc"}));
    QCOMPARE(box->selectedIndex(), 0);
}

void TestControls::comboTakesManyItems() {
    QWidget window;
    auto* box = new ComboBox(&window);
    QStringList items;
    for (int i = 0; i < 100000; ++i)
        items << QStringLiteral("Bytost %1").arg(i);
    // The text is set before the list so that the change of 100000 items has something it must
    // leave alone.
    box->setText("x");
    box->setItems(items);
    QCOMPARE(box->count(), 100000);
    QCOMPARE(box->item(99999), QStringLiteral("Bytost 99999"));
    QCOMPARE(box->text(), QStringLiteral("x"));
    QVERIFY(ShowActive(&window));
    QSignalSpy spy(box, &ComboBox::changed);
    // The pick lies deep in the list, so the popup must reach an item far outside its first page
    // and still fire once.
    PickItem(box, 77777);
    QCOMPARE(box->text(), QStringLiteral("Bytost 77777"));
    QCOMPARE(spy.count(), 1);
}

void TestControls::comboShowsALongTextCutAndKeepsItWhole_data() {
    // The text is DisplayLineLimit "a" characters and then "tail"; keys are
    // pressed with the cursor at the end or at the start of the shown text.
    QTest::addColumn<bool>("atEnd");
    QTest::addColumn<QString>("typed");  // "\b" is Backspace
    QTest::addColumn<QString>("before"); // added at the start of the text
    QTest::addColumn<QString>("after");  // what stands for the tail
    QTest::newRow("nothing typed") << true << QString() << QString() << "tail";
    QTest::newRow("typed at the end") << true << "xy" << QString() << "tailxy";
    // Backspace here removes the x, not the ellipsis, so the hidden tail is kept.
    QTest::newRow("typed and taken back at the end") << true << "x\b" << QString() << "tail";
    QTest::newRow("deleting the ellipsis drops the rest") << true << "\b" << QString() << QString();
    QTest::newRow("typed at the start") << false << "x"
                                        << "x"
                                        << "tail";
}

void TestControls::comboShowsALongTextCutAndKeepsItWhole() {
    QFETCH(bool, atEnd);
    QFETCH(QString, typed);
    QFETCH(QString, before);
    QFETCH(QString, after);
    const auto limit = static_cast<qsizetype>(velmar::DisplayLineLimit);
    const QString shown(limit, QChar('a'));
    QWidget window;
    auto* box = new ComboBox(&window);
    // The box holds two texts: text() gives the whole one, while the inner line edit shows the
    // first part with an ellipsis in place of the tail. Code that reads lineEdit()->text() gets
    // the cut one.
    box->setText(shown + "tail");
    QCOMPARE(box->text(), shown + "tail");
    QCOMPARE(box->lineEdit()->text(), shown + QChar(0x2026));
    QVERIFY(ShowActive(&window));
    box->setFocus();
    QTest::keyClick(box, atEnd ? Qt::Key_End : Qt::Key_Home);
    // The spy starts after the text is set and the cursor moved, so it counts the typed keys
    // alone.
    QSignalSpy spy(box, &ComboBox::changed);
    for (const QChar c : typed) {
        if (c == QChar('\b'))
            QTest::keyClick(box, Qt::Key_Backspace);
        else
            QTest::keyClicks(box, QString(c));
    }
    // One signal per key, Backspace included: "x\b" gives 2 although the text ends as it began.
    QCOMPARE(spy.count(), typed.size());
    const QString expected = before + shown + after;
    // A mismatch in length is reported as two short numbers. The strings themselves are compared
    // with QVERIFY, which does not print them.
    QCOMPARE(box->text().size(), expected.size());
    QVERIFY(box->text() == expected);
    // The field holds at most the cut text, the ellipsis and what was typed, for "xy" the limit
    // plus 3. An edit must not bring the whole text into the field.
    QVERIFY(box->lineEdit()->text().size() <= limit + 1 + typed.size());
    // A short text is shown as it is again.
    box->setText("Orc");
    QCOMPARE(box->text(), QStringLiteral("Orc"));
    QCOMPARE(box->lineEdit()->text(), QStringLiteral("Orc"));
}

void TestControls::lineEditShowsALongTextCutAndKeepsItWhole_data() {
    // Columns and rows are added to the table of the running test, so the combo box rows can be
    // reused as they are; a row added there also tests the line edit.
    comboShowsALongTextCutAndKeepsItWhole_data();
}

// The editor's field cuts a long text as the combo box does; the code page
// filter still refuses what a line cannot hold.
void TestControls::lineEditShowsALongTextCutAndKeepsItWhole() {
    QFETCH(bool, atEnd);
    QFETCH(QString, typed);
    QFETCH(QString, before);
    QFETCH(QString, after);
    const auto limit = static_cast<qsizetype>(velmar::DisplayLineLimit);
    const QString shown(limit, QChar('a'));
    QWidget window;
    auto* edit = new LineEdit(&window);
    edit->setText(shown + "tail");
    QVERIFY(edit->text() == shown + "tail");
    // The qualified call reaches the shown text. QLineEdit::text() is not virtual, so code that
    // holds a plain QLineEdit pointer gets this cut text and not the whole one.
    QVERIFY(edit->QLineEdit::text() == shown + QChar(0x2026));
    QVERIFY(ShowActive(&window));
    edit->setFocus();
    QTest::keyClick(edit, atEnd ? Qt::Key_End : Qt::Key_Home);
    for (const QChar c : typed) {
        if (c == QChar('\b'))
            QTest::keyClick(edit, Qt::Key_Backspace);
        else
            QTest::keyClicks(edit, QString(c));
    }
    const QString expected = before + shown + after;
    QVERIFY(edit->text() == expected);
    // Each of these pastes must leave both the visible part and the hidden tail as they were,
    // wherever the row put the cursor.
    for (const QString& refused : {QStringLiteral("b\nc"), QStringLiteral("b\rc"),
                                   QString(QChar(u'\0')), QStringLiteral("b✓")}) {
        QApplication::clipboard()->setText(refused);
        edit->paste();
        QVERIFY(edit->text() == expected);
    }
    QVERIFY(edit->QLineEdit::text().size() <= limit + 1 + typed.size());
    // A short text is shown as it is again; clear() empties the whole text.
    edit->setText("Orc");
    QCOMPARE(edit->text(), QStringLiteral("Orc"));
    QCOMPARE(edit->QLineEdit::text(), QStringLiteral("Orc"));
    edit->setText(shown + "tail");
    edit->clear();
    QCOMPARE(edit->text(), QString());
}

// ---- spin edit ------------------------------------------------------------

void TestControls::spinTyping_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    // The separator comes from the current locale, so the row holds for both a comma and a point.
    const QString sep = QLocale().decimalPoint();
    QTest::newRow("in range") << "3"
                              << "3" << 3;
    // value() does not clamp to the range 1 to 4; it reports the number in the text. Clamping
    // waits until the field is left.
    QTest::newRow("above is read unclamped") << "50"
                                             << "50" << 50;
    QTest::newRow("signs") << "+2"
                           << "+2" << 2;
    QTest::newRow("negative") << "-7"
                              << "-7" << -7;
    // Text that is not a whole number reads as the minimum, here 1. An empty field and a number
    // with a decimal separator fall under the same rule.
    QTest::newRow("lone sign reads as minimum") << "-"
                                                << "-" << 1;
    QTest::newRow("letters beep and are dropped") << "a4b"
                                                  << "4" << 4;
    QTest::newRow("space dropped") << "1 2"
                                   << "12" << 12;
    QTest::newRow("decimal separator kept, reads as minimum") << "1" + sep + "5"
                                                              << "1" + sep + "5" << 1;
    // The $ and the F are both dropped, so the field stays empty and reads as 1.
    QTest::newRow("hex sign dropped") << "$F"
                                      << "" << 1;
    QTest::newRow("czech letter dropped") << "č9"
                                          << "9" << 9;
}

void TestControls::spinTyping() {
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(int, value);
    QWidget window;
    auto* spin = new SpinEdit(&window, 1, 4, 1);
    // The field starts with its value as text. It is emptied so that the typed characters stand
    // alone and are not appended to "1".
    spin->setText(QString());
    QVERIFY(ShowActive(&window));
    TypeInto(spin, typed);
    QCOMPARE(spin->text(), text);
    QCOMPARE(spin->value(), value);
}

void TestControls::spinFocusLossClamps_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("after");
    QTest::newRow("above") << "5"
                           << "4";
    QTest::newRow("below") << "-3"
                           << "1";
    // A number within the range is left as typed, so the plus sign is not normalised away.
    QTest::newRow("in range stays") << "+3"
                                    << "+3";
    // Only a readable number can be clamped. A lone sign or an empty field stays as it is and does
    // not turn into the minimum, even though value() reads it so.
    QTest::newRow("non-number stays") << "-"
                                      << "-";
    QTest::newRow("empty stays") << ""
                                 << "";
}

void TestControls::spinFocusLossClamps() {
    QFETCH(QString, typed);
    QFETCH(QString, after);
    QWidget window;
    auto* spin = new SpinEdit(&window, 1, 4, 1);
    auto* other = new QLineEdit(&window);
    other->move(0, 40);
    spin->setText(QString());
    QVERIFY(ShowActive(&window));
    TypeInto(spin, typed);
    // Moving the focus to another widget is what triggers the clamp: "5" becomes 4 and "-3"
    // becomes 1 in the range 1 to 4.
    other->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QCOMPARE(spin->text(), after);
}

void TestControls::spinArrowsAndKeysStep() {
    QWidget window;
    auto* spin = new SpinEdit(&window, 0, 3, 2);
    spin->setGeometry(0, 0, 49, 23);
    auto* other = new SpinEdit(&window, 1, 4, 1);
    other->setGeometry(0, 40, 49, 23);
    QVERIFY(ShowActive(&window));
    QSignalSpy spy(spin, &SpinEdit::changed);
    QTest::mouseClick(spin->arrows()->upButton(), Qt::LeftButton);
    QCOMPARE(spin->text(), QStringLiteral("3"));
    QTest::mouseClick(spin->arrows()->upButton(), Qt::LeftButton); // clamped: no change
    QCOMPARE(spin->text(), QStringLiteral("3"));
    QCOMPARE(spy.count(), 1);
    spin->setFocus();
    // Two steps down from 3 give 1; the arrow keys step just as the buttons do.
    QTest::keyClick(spin->edit(), Qt::Key_Down);
    QTest::keyClick(spin->edit(), Qt::Key_Down);
    QCOMPARE(spin->text(), QStringLiteral("1"));
    // Stepping starts from the unclamped reading.
    spin->setText("9");
    // The step is taken first and clamped after: 9 goes to 8 and then to the maximum 3. Clamping
    // first would have given 2.
    QTest::keyClick(spin->edit(), Qt::Key_Down);
    QCOMPARE(spin->text(), QStringLiteral("3"));

    // Clicking an arrow of another field moves the focus there, leaving (and
    // clamping) this one first.
    spin->setText("7");
    QTest::mouseClick(other->arrows()->upButton(), Qt::LeftButton);
    // The pending 7 was clamped to 3 when the field lost the focus, while the other field stepped
    // from 1 to 2.
    QCOMPARE(spin->text(), QStringLiteral("3"));
    QCOMPARE(other->text(), QStringLiteral("2"));
    QCOMPARE(QApplication::focusWidget(), other->edit());
}

void TestControls::spinRangeRules() {
    QWidget window;
    // Equal bounds mean that there is no range at all, not a range of one value.
    SpinEdit fixed(&window, 0, 0, 0);
    fixed.setValue(7); // min == max: nothing is clamped
    QCOMPARE(fixed.text(), QStringLiteral("7"));
    fixed.setValue(-2);
    QCOMPARE(fixed.value(), -2);

    SpinEdit spin(&window, 1, 2, 1);
    QSignalSpy spy(&spin, &SpinEdit::changed);
    spin.setValue(1); // same text: no signal
    QCOMPARE(spy.count(), 0);
    // setValue clamps at once, unlike setText: 5 becomes 2, and that is one signal.
    spin.setValue(5);
    QCOMPARE(spin.text(), QStringLiteral("2"));
    QCOMPARE(spy.count(), 1);
    spin.setText("50");
    // A new range does not touch the text that is already there and sends no signal; 50 stays
    // although the maximum is now 10.
    spin.setMaxValue(10);
    spin.setMinValue(5);
    QCOMPARE(spin.text(), QStringLiteral("50"));
    QCOMPARE(spin.value(), 50);
    // setText is not filtered, so a letter gets in. It cannot be read as a number, and the value
    // is the new minimum, 5.
    spin.setText("x");
    QCOMPARE(spin.value(), 5);
    // One signal from setValue(5) and one from each of the two setText calls.
    QCOMPARE(spy.count(), 3);
}

void TestControls::spinPasteIsNotFiltered() {
    QWidget window;
    auto* spin = new SpinEdit(&window, 0, 10, 0);
    spin->setText(QString());
    QVERIFY(ShowActive(&window));
    spin->setFocus();
    // Typed letters are dropped, but a paste goes in as it is. The text "12ab" is then not a
    // number and reads as the minimum 0.
    QApplication::clipboard()->setText("12ab");
    QTest::keyClick(spin->edit(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(spin->text(), QStringLiteral("12ab"));
    QCOMPARE(spin->value(), 0);
    // A text with a line break is refused whole, so the earlier content stays; not even the 3 is
    // inserted.
    QApplication::clipboard()->setText("3\n4");
    spin->edit()->paste();
    QCOMPARE(spin->text(), QStringLiteral("12ab"));
}

// ---- small controls -------------------------------------------------------

void TestControls::spinButtonClicksAndRepeats() {
    QWidget window;
    auto* edit = new QLineEdit(&window);
    auto* arrows = new SpinButton(&window);
    arrows->setGeometry(0, 40, 15, 33);
    QVERIFY(ShowActive(&window));
    edit->setFocus();
    QSignalSpy up(arrows, &SpinButton::upClicked);
    QSignalSpy down(arrows, &SpinButton::downClicked);
    QTest::mouseClick(arrows->upButton(), Qt::LeftButton);
    QTest::mouseClick(arrows->downButton(), Qt::LeftButton);
    QTest::mouseClick(arrows->downButton(), Qt::LeftButton);
    QCOMPARE(up.count(), 1);
    QCOMPARE(down.count(), 2);
    // The arrows leave the focus where it was, so a field beside them is not left, and not
    // clamped, by a click on them.
    QCOMPARE(QApplication::focusWidget(), edit);
    for (QToolButton* half : {arrows->upButton(), arrows->downButton()}) {
        QCOMPARE(half->focusPolicy(), Qt::NoFocus);
        QVERIFY(half->autoRepeat());
        QCOMPARE(half->autoRepeatDelay(), 400);
        QCOMPARE(half->autoRepeatInterval(), 100);
        QCOMPARE(half->text(), QString());
    }
    // The bottom of a QRect is its last row inside, so a strict comparison means that the halves
    // share no row.
    QVERIFY(arrows->upButton()->geometry().bottom() < arrows->downButton()->geometry().top());

    // Held down, the half keeps firing.
    up.clear();
    QTest::mousePress(arrows->upButton(), Qt::LeftButton);
    // The second signal is due after about 500 ms of holding. The macro polls with a longer limit,
    // so a slow machine does not fail here.
    QTRY_VERIFY(up.count() >= 2);
    QTest::mouseRelease(arrows->upButton(), Qt::LeftButton);
}

void TestControls::spinButtonRepeatIsTimed_data() {
    QTest::addColumn<bool>("upper");
    QTest::newRow("up") << true;
    QTest::newRow("down") << false;
}

// Held down, a half first repeats after about 400 ms and then about every
// 100 ms. The bounds are wide so that a loaded or sanitized run cannot
// flicker, yet a delay or interval set wrong by half fails.
void TestControls::spinButtonRepeatIsTimed() {
    QFETCH(bool, upper);
    QWidget window;
    auto* arrows = new SpinButton(&window);
    arrows->setGeometry(0, 0, 15, 33);
    QVERIFY(ShowActive(&window));
    QToolButton* half = upper ? arrows->upButton() : arrows->downButton();
    QElapsedTimer clock;
    QList<qint64> at;
    connect(arrows, upper ? &SpinButton::upClicked : &SpinButton::downClicked, &window,
            [&] { at.append(clock.elapsed()); });
    // The clock starts before the press, so the time of the first repeat includes the initial
    // delay.
    clock.start();
    QTest::mousePress(half, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!at.isEmpty(), 2000);
    // The list has an entry here, because the macro above leaves the function when it times out.
    const qint64 first = at.first();
    QTest::qWait(1000);
    // The end is taken before the release, which adds a click of its own; later entries are left
    // out of the count.
    const qint64 end = clock.elapsed();
    QTest::mouseRelease(half, Qt::LeftButton);
    QVERIFY2(first >= 250 && first <= 550, qPrintable(QString::number(first)));
    // Repeats after the first one, per second of holding; the click of the
    // release does not count.
    const auto repeats =
        std::count_if(at.begin() + 1, at.end(), [&](qint64 t) { return t <= end; });
    // The rate is measured over the real holding time, since qWait may take longer than asked. Ten
    // repeats in 1000 ms give 10. An interval of 200 ms would give about 5 and one of 50 ms about
    // 20, both outside the bounds.
    const double perSecond =
        static_cast<double>(repeats) * 1000.0 / static_cast<double>(end - first);
    QVERIFY2(perSecond >= 6 && perSecond <= 12, qPrintable(QString::number(perSecond)));
}

void TestControls::checkBoxFiresOnStateChange() {
    QWidget window;
    auto* box = new CheckBox(&window, "Orc  1");
    box->setGeometry(0, 0, 125, 17);
    QSignalSpy spy(box, &CheckBox::clickEvent);
    box->setChecked(true);
    // Setting the state it already has sends nothing, so the count stays 1.
    box->setChecked(true);
    QCOMPARE(spy.count(), 1);
    box->setChecked(false);
    QCOMPARE(spy.count(), 2);
    QVERIFY(ShowActive(&window));
    // The click goes to x = 6, onto the box itself. A check box reacts within its mark and
    // caption, and the middle of a 125 pixel wide control may lie beyond a short caption.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    QVERIFY(box->isChecked());
    QCOMPARE(spy.count(), 3);
}

void TestControls::radioGroupFiresOnNewItemOnly() {
    QWidget window;
    auto* group =
        new RadioGroup(&window, "Druh", {"2", "4", "6", "8", "10", "12", "20", "100", "1000"});
    group->setGeometry(0, 0, 89, 225);
    QSignalSpy spy(group, &RadioGroup::clickEvent);
    // Unlike the check box, the group is silent when code changes it; clickEvent tells of a user's
    // choice.
    group->setItemIndex(0);
    QCOMPARE(group->itemIndex(), 0);
    QVERIFY(group->button(0)->isChecked());
    QCOMPARE(spy.count(), 0);
    QVERIFY(ShowActive(&window));
    // Item 0 is already chosen, so the click changes nothing and sends nothing.
    QTest::mouseClick(group->button(0), Qt::LeftButton);
    QCOMPARE(spy.count(), 0);
    QTest::mouseClick(group->button(6), Qt::LeftButton);
    QCOMPARE(group->itemIndex(), 6);
    QCOMPARE(spy.count(), 1);
    QTest::mouseClick(group->button(6), Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    // An index of -1 clears the choice. Exclusive radio buttons do not normally let the checked
    // one be unchecked, so the loop looks at each button and not just at the index.
    group->setItemIndex(-1);
    QCOMPARE(group->itemIndex(), -1);
    for (int i = 0; i < group->count(); ++i)
        QVERIFY(!group->button(i)->isChecked());
    // The items stand in one column, in order, inside the group.
    for (int i = 1; i < group->count(); ++i)
        QVERIFY(group->button(i)->y() >= group->button(i - 1)->geometry().bottom());
    QVERIFY(group->button(group->count() - 1)->geometry().bottom() < group->height());
}

void TestControls::labelFitsItsTextAndAnchor() {
    QWidget window;
    // The width given here is just a start: the label takes the width of its text. With the right
    // anchor the edge at 104 + 13 = 117 stays put and x moves.
    auto* right = new Label(&window, "0", 104, 19, 13, 17, Label::Anchor::Right);
    auto* left = new Label(&window, "", 64, 19, 6, 17);
    const int rightEdge = 104 + 13;
    // The texts grow and then shrink, so the anchor is checked in both directions.
    for (const QString& text : {QStringLiteral("0"), QStringLiteral("120"), QStringLiteral("-5")}) {
        right->setText(text);
        left->setText(text);
        const int w = right->fontMetrics().horizontalAdvance(text);
        QCOMPARE(right->width(), w);
        QCOMPARE(right->x() + right->width(), rightEdge);
        QCOMPARE(left->x(), 64);
        QCOMPARE(left->width(), w);
    }
    const int before = right->width();
    QFont big = right->font();
    big.setPixelSize(30);
    // A change of font alters the text width as well, so the label has to fit itself again without
    // a new text.
    right->setFont(big);
    QVERIFY(right->width() > before);
    QCOMPARE(right->x() + right->width(), rightEdge);
    QCOMPARE(right->y(), 19);

    // Until a colour is set the label fills nothing, and what lies behind it shows through.
    QVERIFY(!left->autoFillBackground());
    left->setBackgroundColor(Qt::white);
    QVERIFY(left->autoFillBackground());
    QCOMPARE(left->palette().color(QPalette::Window), QColor(Qt::white));
}

void TestControls::labelDrawsGreyedWhenDisabled() {
    QWidget window;
    window.resize(100, 40);
    auto* label = new Label(&window, "MMMM", 0, 0, 60, 17);
    QFont f = label->font();
    f.setPixelSize(20);
    label->setFont(f);
    QVERIFY(ShowActive(&window));
    // Finds the lowest grey value in a snapshot of the label, where 0 is black and 255 is white.
    // With dark text on a light ground that is the text colour.
    auto darkest = [&] {
        const QImage img = label->grab().toImage();
        int best = 255;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                best = std::min(best, qGray(img.pixel(x, y)));
        return best;
    };
    const int enabled = darkest();
    label->setEnabled(false);
    const int disabled = darkest();
    // The text must become clearly lighter, by more than 40 of 255 steps, so that a small
    // difference in rendering does not count as greyed.
    QVERIFY2(disabled > enabled + 40, qPrintable(QString("%1 vs %2").arg(disabled).arg(enabled)));
}

void TestControls::memoHoldsLinesUnwrapped() {
    QWidget window;
    auto* memo = new Memo(&window);
    memo->setGeometry(0, 0, 100, 100);
    QVERIFY(memo->isReadOnly());
    QCOMPARE(memo->lineWrapMode(), QTextEdit::NoWrap);
    QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // An empty QTextDocument still has one block, so lines() must tell "no lines" from "one empty
    // line".
    QCOMPARE(memo->lines(), QStringList());
    const QStringList card = {"Orc", "", "3k6+2", QString(300, QChar(u'x')), " "};
    for (const auto& line : card)
        memo->appendLine(line);
    QCOMPARE(memo->lines(), card);
    // The first line fills the block that the empty document already has. Five lines give five
    // blocks, with no blank one in front.
    QCOMPARE(memo->document()->blockCount(), card.size());
    // Block 3 is the 300 character line; a single layout line means that it was not wrapped to the
    // 100 pixel width.
    QCOMPARE(memo->document()->findBlockByNumber(3).layout()->lineCount(), 1);
    QVERIFY(ShowActive(&window));
    QVERIFY(memo->horizontalScrollBar()->maximum() > 0);
    memo->clearLines();
    QCOMPARE(memo->lines(), QStringList());
    // After clearing, the next line must again fill the first block; otherwise the text would
    // start with a line break.
    memo->appendLine("Elf");
    QCOMPARE(memo->toPlainText(), QStringLiteral("Elf"));
}

void TestControls::imageModes_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QPoint>("boxPoint");
    QTest::addColumn<QPoint>("picturePoint");
    // A 300 x 360 picture in a 249 x 300 box.
    QTest::newRow("center: middles meet")
        << int(Image::Mode::Center) << QPoint(124, 150) << QPoint(149, 179);
    // The picture is larger than the box by 51 and 60 pixels. Half of that is cut off on the left
    // and at the top, 25 and 30, so the box's corner shows picture pixel (25, 30).
    QTest::newRow("center: crops the edges")
        << int(Image::Mode::Center) << QPoint(0, 0) << QPoint(25, 30);
    QTest::newRow("top left") << int(Image::Mode::TopLeft) << QPoint(0, 0) << QPoint(0, 0);
    // Nothing is shifted in this mode, so both points are equal, and the picture beyond column 248
    // and row 299 is cut off.
    QTest::newRow("top left: crops right and bottom")
        << int(Image::Mode::TopLeft) << QPoint(248, 299) << QPoint(248, 299);
    // The whole picture is squeezed into the box, so the last pixel of one lies on the last pixel
    // of the other, whatever the proportions.
    QTest::newRow("stretch: corner to corner")
        << int(Image::Mode::Stretch) << QPoint(248, 299) << QPoint(299, 359);
}

void TestControls::imageModes() {
    QFETCH(int, mode);
    QFETCH(QPoint, boxPoint);
    QFETCH(QPoint, picturePoint);
    // Every pixel of the picture has a colour of its own.
    QImage picture(300, 360, QImage::Format_RGB32);
    // Red counts the columns and green the rows, each starting again at 256, and blue tells the
    // four blocks apart. Pixel (299, 359) has red 43, green 103 and blue 64 + 128 = 192.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x % 256, y % 256, (x / 256) * 64 + (y / 256) * 128));
    QWidget window;
    auto* image = new Image(&window, Image::Mode(mode));
    image->setGeometry(8, 13, 249, 300);
    image->setPicture(QPixmap::fromImage(picture));
    QCOMPARE(image->picture().size(), QSize(300, 360));
    // grab() paints the widget into a pixmap without the window being shown. The points are
    // relative to the control, so its position at (8, 13) has no effect.
    const QImage shown = image->grab().toImage();
    const QRgb got = shown.pixel(boxPoint);
    const QRgb want = picture.pixel(picturePoint);
    // Scaling may blend a pixel with its neighbours.
    const int tolerance = mode == int(Image::Mode::Stretch) ? 3 : 1;
    // Neighbouring pixels differ by 1 in red or green, so the tolerance is also a distance: the
    // shown pixel may be off by one place, or by three when the picture is scaled.
    QVERIFY2(std::abs(qRed(got) - qRed(want)) <= tolerance &&
                 std::abs(qGreen(got) - qGreen(want)) <= tolerance,
             qPrintable(QString("got %1,%2 want %3,%4")
                            .arg(qRed(got))
                            .arg(qGreen(got))
                            .arg(qRed(want))
                            .arg(qGreen(want))));
}

// QTEST_MAIN creates the QApplication that widgets need. The moc file is included below because
// the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestControls)
#include "tst_controls.moc"
