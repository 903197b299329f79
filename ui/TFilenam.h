// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The new bestiary file dialog "Nový" (layout Filenam): creates a fresh
// bestiary file in the working directory.
//
// Design map, in the client area of 162 x 106 (left, top, width x height):
//   Label1  8,8            "Název nového souboru:", Bard bold 13
//   Fn      16,40 129x21   the new file's name (tab 0)
//   OK      16,72 62x25    default button, OKClick (tab 1)
//   Storno  83,72 62x25    StornoClick (tab 2)
// The dialog is modeless and hidden at start; closing it from the title bar
// only hides it and Fn keeps its text. OKClick creates Fn + ".bst" holding
// the placeholder line " " (bytes 20 0D 0A), clears Fn, hides the dialog and
// refreshes the main window. The name is taken as typed (not trimmed) and
// must be a bare, visible file name; an existing entry of the resulting name
// is never replaced:
//   Fn "orki"      -> orki.bst created, main window lists it
//   Fn "orki.bst"  -> orki.bst.bst
//   Fn "a/b", "" , ".skryty", or an existing name -> a message, nothing
//                     written, the dialog stays open with its text
// A failure to create or write the file shows "Cannot create file %s" and
// leaves the dialog open and the main window unrefreshed.

#include "ui/controls/Form.h"

class QLineEdit;
class QPushButton;

namespace velmar {

class Label;

class TFilenam : public Form {
    Q_OBJECT

public:
    TFilenam();

    void FormCreate();
    // The main window's "Nový": shows the dialog with Fn as it was.
    void Open();

    void OKClick();
    void StornoClick();

    Label* Label1 = nullptr;
    QLineEdit* Fn = nullptr;
    QPushButton* OK = nullptr;
    QPushButton* Storno = nullptr;
};

} // namespace velmar
