// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's own Czech texts: what each typed error of the logic says,
// and in which box.

#include "bestiary/Editing.h"
#include "combat/CombatSlot.h"
#include "core/Errors.h"
#include "ui/Messages.h"

#include <QtTest/QtTest>

#include <memory>

using namespace velmar;

// The tests hand an error to OwnText or call a function of Messages, and compare the Czech wording
// word for word. No window is opened.
class MessagesTest : public QObject {
    Q_OBJECT

private slots:
    void damagedFileCountsItsLines_data();
    void damagedFileCountsItsLines();
    void typedErrorsSpeakCzech_data();
    void typedErrorsSpeakCzech();
    void refusedWritesSayNothingWasWritten_data();
    void refusedWritesSayNothingWasWritten();
    void creditsUseAnEnDash();
};

void MessagesTest::damagedFileCountsItsLines_data() {
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("count");
    // Czech has three forms here: one for 1, one for 2 to 4, and one from 5 on. None of the counts
    // is a multiple of 16, as the message itself claims; 15 and 17 lie on either side of 16, and
    // 33 is 2 * 16 + 1.
    const struct {
        int lines;
        const char* count;
    } rows[] = {{1, "1 řádek"},   {2, "2 řádky"},   {4, "4 řádky"},   {5, "5 řádků"},
                {15, "15 řádků"}, {17, "17 řádků"}, {33, "33 řádků"}, {47, "47 řádků"}};
    for (const auto& r : rows)
        QTest::addRow("%d", r.lines) << r.lines << QString::fromUtf8(r.count);
}

void MessagesTest::damagedFileCountsItsLines() {
    QFETCH(int, lines);
    QFETCH(QString, count);
    const auto said =
        OwnText(velmar::DamagedFileError("orki.bst", static_cast<std::size_t>(lines)));
    // OwnText may return nothing, so this must hold before said is read.
    QVERIFY(said);
    QCOMPARE(said->box, Box::Message);
    // The number and its noun go in together as one argument: for 5 lines "%1" becomes "5 řádků".
    QCOMPARE(said->text, QString::fromUtf8("Soubor orki.bst je poškozený: má %1, a to není "
                                           "násobek 16. Velmar do něj nic nezapíše, aby "
                                           "nepřišel o žádnou bytost. Opravte ho v textovém "
                                           "editoru.")
                             .arg(count));
}

// The messages are built here and only compared in the test, so a row holds the finished text
// beside the expected one.
void MessagesTest::refusedWritesSayNothingWasWritten_data() {
    QTest::addColumn<QString>("said");
    QTest::addColumn<QString>("text");
    // A name with a place marker in it is taken as it is.
    const QString file = QStringLiteral("a%1.bst");
    QTest::newRow("no longer plain")
        << Messages::FileNoLongerPlain(file)
        << QString::fromUtf8("Soubor a%1.bst už není obyčejný soubor, od načtení se z něj stal "
                             "odkaz, adresář nebo něco jiného. Nic se nezapsalo.");
    QTest::newRow("changed, unreadable")
        << Messages::FileChangedUnreadable(file)
        << QString::fromUtf8("Soubor a%1.bst se od načtení změnil a nelze ho znovu přečíst. Nic "
                             "se nezapsalo.");
    // Both arguments carry markers. Filling them in one after the other could replace the "%2"
    // inside the name with the file, so the expected text keeps "Orc %2" and "a%1.bst" untouched.
    QTest::newRow("creature gone")
        << Messages::CreatureGone(QStringLiteral("Orc %2"), file)
        << QString::fromUtf8("Bytost Orc %2 už v souboru a%1.bst není, mezitím ji odtud někdo "
                             "odstranil. Nic se nezapsalo.");
}

void MessagesTest::refusedWritesSayNothingWasWritten() {
    QFETCH(QString, said);
    QFETCH(QString, text);
    QCOMPARE(said, text);
}

void MessagesTest::typedErrorsSpeakCzech_data() {
    // The pointer lets errors of different classes share one column without being cut down to
    // their base, so OwnText still sees the real type.
    QTest::addColumn<std::shared_ptr<std::exception>>("error");
    QTest::addColumn<bool>("own");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("box");
    QTest::newRow("never a life")
        << std::shared_ptr<std::exception>(new velmar::NeverLivingVitalityError("0+0")) << true
        << QString::fromUtf8("Životaschopnost „0+0“ nikdy nedá bytosti ani jeden život.")
        << int(Box::Message);
    // The byte 0x9A is not valid UTF-8 by itself. The expected "š" shows that the value is decoded
    // from a code page before it enters the message. The escape ends at the hyphen, which is no
    // hex digit.
    QTest::newRow("never a life, code page")
        << std::shared_ptr<std::exception>(new velmar::NeverLivingVitalityError("\x9A-9")) << true
        << QString::fromUtf8("Životaschopnost „š-9“ nikdy nedá bytosti ani jeden život.")
        << int(Box::Message);
    // This error brings its own text and box along, and it is the one row that expects Box::Error.
    QTest::newRow("lost folder") << std::shared_ptr<std::exception>(new OwnMessage(
                                        Messages::WorkingFolderLost("/srv/hra"), Box::Error))
                                 << true
                                 << QString::fromUtf8("Pracovní složku /srv/hra už nelze otevřít.")
                                 << int(Box::Error);
    // The file, list and number errors keep their English texts.
    QTest::newRow("number") << std::shared_ptr<std::exception>(new velmar::ConvertError("3x"))
                            << false << QString() << 0;
    QTest::newRow("list") << std::shared_ptr<std::exception>(new velmar::ListIndexError(-1))
                          << false << QString() << 0;
    QTest::newRow("open") << std::shared_ptr<std::exception>(new velmar::FileOpenError("a.bst"))
                          << false << QString() << 0;
}

void MessagesTest::typedErrorsSpeakCzech() {
    QFETCH(std::shared_ptr<std::exception>, error);
    QFETCH(bool, own);
    QFETCH(QString, text);
    QFETCH(int, box);
    const auto said = OwnText(*error);
    // An error without a Czech text must give an empty result. Those rows end at the return below,
    // so their blank text and zero box are never compared.
    QCOMPARE(said.has_value(), own);
    if (!own)
        return;
    QCOMPARE(said->text, text);
    QCOMPARE(int(said->box), box);
}

void MessagesTest::creditsUseAnEnDash() {
    QCOMPARE(Messages::SplashCredit(), QString::fromUtf8("Velmar 1.1 – napsali vývojáři Velmaru"));
    // U+2014 is the longer em dash, which must not appear anywhere in the credit.
    QVERIFY(!Messages::SplashCredit().contains(QChar(0x2014)));
}

// Supplies main(), which creates the application object and runs the slots of the class.
QTEST_MAIN(MessagesTest)
#include "tst_messages.moc"
