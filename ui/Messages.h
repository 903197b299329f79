// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Every Czech text that the program says on its own, in one place.
//
// The windows' captions stay with their layouts; the messages below are
// what the message dialog and the error box show. The logic reports with
// enums and typed errors; OwnText turns such an error into its message, and
// the handler guard shows it:
//   ShowMessage(Messages::NoFileSaved());         // "Není uložen žádný soubor."
//   throw OwnMessage(Messages::NotInCodePage(u'✓', QString()));
//   OwnText(DamagedFileError("orki.bst", 17))->text
//     // "Soubor orki.bst je poškozený: má 17 řádků, …"
// Terms, as the user guide uses them: "kódování Windows-1250", "pracovní
// složka", "bytost", "soubor".

#include <QString>

#include <cstddef>
#include <exception>
#include <optional>
#include <stdexcept>

namespace velmar {

namespace Messages {

// Given by the layout of the windows.
QString NoFileSaved();         // "Upravit" or "Smazat" without a bestiary file
QString FileNeedsName();       // the new-file dialog's "OK" with an empty name
QString CannotDeleteFile();    // the delete dialog's "Smazat" failed
QString FileNotFound();        // the editor's file combo names no listed file
QString CreatureNeedsName();   // the editor's save with an empty name
QString ChooseCreatureFirst(); // the editor's deletion on "Nová bytost"
QString DeadStayDead();        // healing a dead slot

// Ours.
QString FileExists();
QString FileNameTooLong();
QString FileNameStartsWithDot();
QString FileNameHasSlash();
QString FileNameHasControl(char32_t code);
QString FileNameHasUnusable(char32_t code);
QString NotInCodePage(char32_t code, const QString& field);
QString DamagedFile(const QString& fileName, std::size_t lineCount);
QString NeverLivingVitality(const QString& vitality);
QString WorkingFolderLost(const QString& folder);
QString KeptCopyUnsettled(const QString& file, const QString& copy);
// The editor's save, when the file changed since it was read.
QString FileNoLongerPlain(const QString& file);
QString FileChangedUnreadable(const QString& file);
QString CreatureGone(const QString& creature, const QString& file);
// An in-place save whose old content could not be written back.
QString RestoreFailedNoCopy(const QString& file);
QString RestoreFailedCopyKept(const QString& file, const QString& copy);

// What a screen reader calls the controls whose caption does not say it.
} // namespace Messages

namespace Names {
QString CardMemo();                            // "Karta bytosti"
QString Emblem();                              // "Znak Velmaru"
QString Slot(int slot);                        // "Místo 1"
QString InSlot(const QString& what, int slot); // "Zranění – místo 1"
QString OneMore(const QString& what);          // "Magy o jednu více"
QString OneLess(const QString& what);          // "Magy o jednu méně"
QString Damage();                              // "Zranění"
QString Healing();                             // "Léčení"
QString DamageAmount();                        // "Kolik zranit"
QString HealingAmount();                       // "Kolik vyléčit"
QString Lives();                               // "Životy"
QString Mark();                                // "Značka"
QString Magic();                               // "Magy"
QString DiceCount();                           // "Počet kostek"
QString DieKind();                             // "Druh kostky"
QString RangeFrom();                           // "Rozsah od"
QString RangeTo();                             // "Rozsah do"
QString RollResult();                          // "Výsledek hodu"
QString DiceOfVitality();                      // "Životaschopnost – počet kostek"
// A label's caption as a field's name: "Název:" gives "Název".
QString FieldName(const QString& caption);
} // namespace Names

namespace Messages {

// "1 řádek", "3 řádky", "17 řádků".
QString LineCount(std::size_t count);
// A character as a message names it: „x“, or its code for one that does not
// show.
QString CharacterName(char32_t code);

// The credits.
QString SplashCredit();
QString AboutCredit();

} // namespace Messages

// Where a text goes: the message dialog (no icon) or the error box (stop
// icon), which is kept for the file, list and number errors and for the
// lost working folder.
enum class Box { Message, Error };

struct Said {
    QString text;
    Box box = Box::Message;
};

// A Czech message that ends the running handler, as the error box's errors
// do, but shown as the program's own message.
class OwnMessage : public std::runtime_error {
public:
    explicit OwnMessage(const QString& text, Box box = Box::Message);
    const QString& text() const { return m_text; }
    Box box() const { return m_box; }

private:
    QString m_text;
    Box m_box;
};

// The message for an error of the logic or of the windows that the program
// words itself; nothing for the errors whose English text the error box shows.
std::optional<Said> OwnText(const std::exception& error);

} // namespace velmar
