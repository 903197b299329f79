// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The creature editor "Úprava" (layout nova): adds, changes and deletes the
// creatures of one bestiary file.
//
// The editor works on its own copy of the file named by its file combo,
// EditorLines. A save ("Použij", "OK") puts the record built from the fields
// into that copy at its sorted place, writes the whole copy and reloads; a
// deletion ("Smazat bytost") removes the chosen creature's 16 lines, writes
// and reloads. The rules of both live in bestiary/Editing.h; this window only
// turns the fields into calls of them and shows the results. The main window
// keeps a copy of its own and is refreshed only by "OK" and "Storno"; while
// it holds the chosen file unchanged, the editor's copy shares its bytes
// instead of reading the file again. Every field takes a line of any length
// and shows a very long one cut (ui/controls/LineEdit.h).
//
// Example, with a.bst holding Orc and Troll:
//   nova->Open();                       // CBS "a.bst", bytost "Nová bytost"
//   nova->nazev->setText("Goblin");  nova->pouzClick();
//   // a.bst now holds Goblin, Orc, Troll; the editor stays open and reset
//
// What the editor does not do: it never rebuilds its file combo while it is
// open (only Open() does), never writes a damaged file (a line count other
// than 0, 1 or a multiple of 16), and never writes a file's copy when the
// save or deletion was refused with a message.

#include "bestiary/CreatureRecord.h"
#include "bestiary/EditorSave.h"
#include "core/Bytes.h"
#include "ui/controls/Form.h"
#include "ui/controls/LineEdit.h"

#include <cstddef>
#include <string>
#include <vector>

class QPushButton;

namespace velmar {

class ComboBox;
class FileList;
class Label;
class SpinEdit;

class Tnova : public Form {
    Q_OBJECT

public:
    Tnova();
    ~Tnova() override;

    // The create handler, which is also the editor's reload.
    void FormCreate();
    // What the main window's "Upravit" does here: rebuilds the file choice,
    // shows and activates the editor, then reloads.
    void Open();

    void CBSChange();
    void bytostChange();
    void pouzClick();
    void OKClick();
    void StornoClick();
    void SmazatClick();

    // The editor's copy of the file named by CBS.
    Lines EditorLines;
    // When set, a reload leaves the file combo as it is.
    bool KeepFileChoice = false;
    // Set by "OK" before it saves and cleared when a save is refused for an
    // empty name; "OK" closes the editor only when it is still set
    // afterwards. The editor exists once, so this is the program's one flag.
    bool CloseAfterSave = false;

    // Whether EditorLines is what the editor last wrote to that file and the
    // file is still as it was written, so that its lines need no reading.
    bool holdsAsWritten(const std::string& fileName) const;

    // Controls, named as the handlers name them.
    Label* Label15 = nullptr;
    ComboBox* CBS = nullptr;
    Label* Label16 = nullptr;
    ComboBox* bytost = nullptr;
    Label* Label1 = nullptr;
    LineEdit* nazev = nullptr;
    QPushButton* Smazat = nullptr;
    Label* Label2 = nullptr;
    SpinEdit* zvts = nullptr;
    Label* Bonus = nullptr;
    SpinEdit* bon = nullptr;
    Label* Label3 = nullptr;
    LineEdit* uc = nullptr;
    Label* Label4 = nullptr;
    LineEdit* oc = nullptr;
    Label* Label5 = nullptr;
    SpinEdit* od = nullptr;
    Label* Label6 = nullptr;
    LineEdit* v = nullptr;
    Label* Label7 = nullptr;
    LineEdit* zran = nullptr;
    Label* Label8 = nullptr;
    LineEdit* poh = nullptr;
    Label* Label9 = nullptr;
    LineEdit* int_ = nullptr; // the control "int"
    Label* Label10 = nullptr;
    LineEdit* sm = nullptr;
    Label* Label11 = nullptr;
    LineEdit* presv = nullptr;
    Label* Label12 = nullptr;
    LineEdit* pokl = nullptr;
    Label* Label13 = nullptr;
    LineEdit* zkus = nullptr;
    Label* Label14 = nullptr;
    LineEdit* zvl = nullptr;
    QPushButton* OK = nullptr;
    QPushButton* pouz = nullptr;
    QPushButton* Storno = nullptr;

private:
    Label* addLabel(const char* name, const char* caption, int left, int top);
    LineEdit* addEdit(const char* name, int left, int top, int width);
    SpinEdit* addSpin(const char* name, int left, int top, int width, int minValue, int maxValue,
                      int value);
    QPushButton* addButton(const char* name, const char* caption, int left, int top);
    void setTabOrders();
    void nameControls();

    static FileList* BestiaryFileList();
    // The index of the CBS item naming its text, selected; -1 when none.
    int matchFileChoice();
    std::string chosenFileName() const;
    void loadChosenFile();
    // Writes EditorLines with the change made, never over a newer file; a
    // Czech message and false when the file is in no state to be written.
    bool writeWithEdit(PendingEdit edit);
    void refillCreatures();
    void resetFields();
    // What leaving a spin edit does: an out-of-range number is clamped.
    void clampSpinEdits();
    Lines recordFromFields() const;
    // The edit that holds a free-text line of the record.
    LineEdit* textEdit(CreatureLine line) const;
    Label* textLabel(CreatureLine line) const;

    std::vector<std::string> m_fileNames; // the items of CBS, as the file system has them
    Bytes m_newCreatureItem;              // the first item of bytost, "Nová bytost", as bytes
    // What EditorLines was loaded from or last written as, and the changes
    // made in it that are not yet on disk.
    FileIdentity m_identity;
    std::vector<PendingEdit> m_pending;
    std::string m_writtenName; // the file last written, while EditorLines holds it
};

} // namespace velmar
