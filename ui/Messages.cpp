// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/Messages.h"

#include "bestiary/Editing.h"
#include "combat/CombatSlot.h"
#include "ui/controls/Codec.h"

namespace velmar {

namespace Messages {

// Holds the Czech wording shown to the user, built anew at each call: sentences in Messages,
// accessible names for controls in Names. CharacterName and LineCount word a single character and
// a number of lines for the sentences that need them. OwnText ties the wording to exceptions: an
// OwnMessage brings its own text, two other error types get theirs from Messages, and the rest
// yield nothing.
QString NoFileSaved() {
    return QStringLiteral("Není uložen žádný soubor.");
}

QString FileNeedsName() {
    return QStringLiteral("Soubor musí mít jméno.");
}

QString CannotDeleteFile() {
    return QStringLiteral("Soubor nelze smazat.");
}

QString FileNotFound() {
    return QStringLiteral("Požadovaný soubor nebyl nalezen.");
}

QString CreatureNeedsName() {
    return QStringLiteral("Bytost musí mít nějaké jméno.");
}

QString ChooseCreatureFirst() {
    return QStringLiteral("Jestli chceš smazat nějakou bytost, musíš ji nejdříve vybrat.");
}

QString DeadStayDead() {
    return QStringLiteral("Mrtvého už nevskřísíš, nechť je mu země lehká.");
}

QString FileExists() {
    return QStringLiteral("Soubor s tímto jménem už existuje.");
}

QString FileNameTooLong() {
    return QStringLiteral("Jméno souboru je příliš dlouhé.");
}

QString FileNameStartsWithDot() {
    return QStringLiteral("Jméno souboru nesmí začínat tečkou.");
}

QString FileNameHasSlash() {
    return QStringLiteral("Jméno souboru nesmí obsahovat lomítko „/“.");
}

QString FileNameHasControl(char32_t code) {
    return QStringLiteral("Jméno souboru nesmí obsahovat řídicí znak %1.").arg(CharacterName(code));
}

QString FileNameHasUnusable(char32_t code) {
    return QStringLiteral("Jméno souboru obsahuje znak %1, který v názvu souboru nelze použít.")
        .arg(CharacterName(code));
}

// With an empty field the sentence names no place; otherwise one trailing colon of the caption is
// cut, so „Jméno:“ is shown as „Jméno“.
QString NotInCodePage(char32_t code, const QString& field) {
    if (field.isEmpty())
        return QStringLiteral("Text obsahuje znak %1, který kódování Windows-1250 neumí uložit.")
            .arg(CharacterName(code));
    QString name = field;
    if (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    // Both values go into a single arg call, which replaces the markers in one pass; chained calls
    // would take a %1 or %2 inside the caption for a marker.
    return QStringLiteral("Pole „%1“ obsahuje znak %2, který kódování Windows-1250 neumí uložit.")
        .arg(name, CharacterName(code));
}

// Does not check lineCount itself: the sentence is true only for a count that is no multiple of
// 16. For 17 it reads „má 17 řádků“.
QString DamagedFile(const QString& fileName, std::size_t lineCount) {
    return QStringLiteral("Soubor %1 je poškozený: má %2, a to není násobek 16. Velmar do něj "
                          "nic nezapíše, aby nepřišel o žádnou bytost. Opravte ho v textovém "
                          "editoru.")
        .arg(fileName, LineCount(lineCount));
}

QString NeverLivingVitality(const QString& vitality) {
    return QStringLiteral("Životaschopnost „%1“ nikdy nedá bytosti ani jeden život.").arg(vitality);
}

QString WorkingFolderLost(const QString& folder) {
    return QStringLiteral("Pracovní složku %1 už nelze otevřít.").arg(folder);
}

QString KeptCopyUnsettled(const QString& file, const QString& copy) {
    return QStringLiteral("Soubor %1 se po přerušeném ukládání nepodařilo opravit, nebo se od "
                          "té doby změnil. Jeho původní obsah je ve skrytém souboru %2.")
        .arg(file, copy);
}

namespace {

// A refused write: why, and that nothing was written.
QString NothingWritten(const QString& reason) {
    return reason + QStringLiteral(" Nic se nezapsalo.");
}

} // namespace

// This text and the next two end by saying that nothing was written, so they fit only a failure
// found before the file is touched; the RestoreFailed texts leave that sentence out.
QString FileNoLongerPlain(const QString& file) {
    return NothingWritten(QStringLiteral("Soubor %1 už není obyčejný soubor, od načtení se z něj "
                                         "stal odkaz, adresář nebo něco jiného.")
                              .arg(file));
}

QString FileChangedUnreadable(const QString& file) {
    return NothingWritten(
        QStringLiteral("Soubor %1 se od načtení změnil a nelze ho znovu přečíst.").arg(file));
}

QString CreatureGone(const QString& creature, const QString& file) {
    return NothingWritten(
        QStringLiteral("Bytost %1 už v souboru %2 není, mezitím ji odtud někdo odstranil.")
            .arg(creature, file));
}

QString RestoreFailedNoCopy(const QString& file) {
    return QStringLiteral("Soubor %1 se nepodařilo zapsat ani vrátit do původního stavu a kopii "
                          "původního obsahu nebylo kam uložit.")
        .arg(file);
}

QString RestoreFailedCopyKept(const QString& file, const QString& copy) {
    return QStringLiteral("Soubor %1 se nepodařilo zapsat ani vrátit do původního stavu. "
                          "Původní obsah je uložen v souboru %2.")
        .arg(file, copy);
}

} // namespace Messages

namespace Names {

QString CardMemo() {
    return QStringLiteral("Karta bytosti");
}
QString Emblem() {
    return QStringLiteral("Znak Velmaru");
}
QString Slot(int slot) {
    return QStringLiteral("Místo %1").arg(slot);
}
// Takes a finished name, so the helpers can be nested: InSlot(OneMore(Magic()), 2) gives „Magy o
// jednu více – místo 2“.
QString InSlot(const QString& what, int slot) {
    return QStringLiteral("%1 – místo %2").arg(what).arg(slot);
}
QString OneMore(const QString& what) {
    return QStringLiteral("%1 o jednu více").arg(what);
}
QString OneLess(const QString& what) {
    return QStringLiteral("%1 o jednu méně").arg(what);
}
QString Damage() {
    return QStringLiteral("Zranění");
}
QString Healing() {
    return QStringLiteral("Léčení");
}
QString DamageAmount() {
    return QStringLiteral("Kolik zranit");
}
QString HealingAmount() {
    return QStringLiteral("Kolik vyléčit");
}
QString Lives() {
    return QStringLiteral("Životy");
}
QString Mark() {
    return QStringLiteral("Značka");
}
QString Magic() {
    return QStringLiteral("Magy");
}
QString DiceCount() {
    return QStringLiteral("Počet kostek");
}
QString DieKind() {
    return QStringLiteral("Druh kostky");
}
QString RangeFrom() {
    return QStringLiteral("Rozsah od");
}
QString RangeTo() {
    return QStringLiteral("Rozsah do");
}
QString RollResult() {
    return QStringLiteral("Výsledek hodu");
}
QString DiceOfVitality() {
    return QStringLiteral("Životaschopnost – počet kostek");
}
// Trims before looking for the colon, because a space after it would hide it: " Jméno: " becomes
// "Jméno". Only one colon is cut, and a caption without one is just trimmed.
QString FieldName(const QString& caption) {
    QString name = caption.trimmed();
    if (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    return name;
}

} // namespace Names

namespace Messages {

// Czech has three forms: 1 řádek, 2 to 4 řádky, and řádků for 0 and from 5 up. The whole count
// decides, not its last digit, so 22 gives „22 řádků“.
QString LineCount(std::size_t count) {
    const char16_t* noun = u"řádků";
    if (count == 1)
        noun = u"řádek";
    else if (count >= 2 && count <= 4)
        noun = u"řádky";
    return QString::number(count) + QLatin1Char(' ') + QString::fromUtf16(noun);
}

QString CharacterName(char32_t code) {
    const QString ch = QString::fromUcs4(&code, 1);
    const QChar::Category category = QChar::category(code);
    // Characters of these categories have no visible shape or would disturb the line, so only
    // their number is given: a zero-width space yields U+200B, while ж yields „ж“ (U+0436). An
    // ordinary space counts as shown.
    const bool shows = category != QChar::Other_Control && category != QChar::Other_Surrogate &&
                       category != QChar::Other_Format && category != QChar::Other_NotAssigned &&
                       category != QChar::Separator_Line && category != QChar::Separator_Paragraph;
    // Pads to at least four digits and lets longer codes grow: 9 becomes U+0009, 0x1F409 becomes
    // U+1F409. toUpper is needed because arg writes hexadecimal letters in lower case.
    const QString hex =
        QStringLiteral("U+%1").arg(static_cast<uint>(code), 4, 16, QLatin1Char('0')).toUpper();
    if (shows)
        return QStringLiteral("„%1“ (%2)").arg(ch, hex);
    return hex;
}

QString SplashCredit() {
    return QStringLiteral("Velmar 1.1 – napsali vývojáři Velmaru");
}

QString AboutCredit() {
    return QStringLiteral("© 2026 vývojáři Velmaru");
}

} // namespace Messages

// The base class gets a UTF-8 copy for what(); m_text keeps the QString itself, so OwnText needs
// no conversion back.
OwnMessage::OwnMessage(const QString& text, Box box)
    : std::runtime_error(text.toStdString()), m_text(text), m_box(box) {}

// Goes by the dynamic type, so the caller must pass the caught exception by reference; a copy
// sliced to std::exception would match nothing. An empty result means the error has no wording
// here and the caller must choose one.
std::optional<Said> OwnText(const std::exception& error) {
    if (const auto* own = dynamic_cast<const OwnMessage*>(&error))
        return Said{own->text(), own->box()};
    if (const auto* damaged = dynamic_cast<const DamagedFileError*>(&error))
        return Said{Messages::DamagedFile(FileNameToUi(damaged->fileName()), damaged->lineCount())};
    if (const auto* never = dynamic_cast<const NeverLivingVitalityError*>(&error))
        return Said{Messages::NeverLivingVitality(ToUi(never->vitality()))};
    return std::nullopt;
}

} // namespace velmar
