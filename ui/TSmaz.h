// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The delete bestiary file dialog "Smaz" (layout Smaz): deletes one bestiary
// file of the working directory.
//
// Design map, in the client area of 162 x 106 (left, top, width x height):
//   Label1  8,8            "Soubor:", Bard bold 13
//   s       16,40 129x21   editable combo box of the bestiary files (tab 2)
//   OK      16,72 62x25    "Smazat", default button, OKClick (tab 0)
//   Storno  83,72 62x25    StornoClick (tab 1)
// Open() shows the dialog and fills s from the main window's file list as of
// its last refresh: the first name as the text, all names as the items. The
// list is not updated while the dialog stays open. OKClick deletes the file
// named by the text of s, hides the dialog and refreshes the main window.
// Only a bare name ending in ".bst" (any letter case, not hidden) that is a
// regular file, or a symbolic link to one, is deleted; a link is removed
// itself and its target stays. Anything else shows "Soubor nelze smazat."
// and leaves the dialog open with its text:
//   s "orci.bst" (a file)          -> deleted, the main window refreshed
//   s "orci.bst" (gone meanwhile)  -> "Soubor nelze smazat."
//   s "../x.bst", "x.bst" (a directory or FIFO), "x.txt" -> refused

#include "ui/controls/Form.h"

class QPushButton;

namespace velmar {

class ComboBox;
class Label;

class TSmaz : public Form {
    Q_OBJECT

public:
    TSmaz();

    void FormCreate();
    // The main window's "Smazat" once it has found a file: shows the dialog
    // and refills s.
    void Open();

    void OKClick();
    void StornoClick();

    Label* Label1 = nullptr;
    ComboBox* s = nullptr;
    QPushButton* OK = nullptr;
    QPushButton* Storno = nullptr;
};

} // namespace velmar
