// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The main window "Velmar" (layout DR): the game master's working surface.
//
// Design map, in the window's client area (left, top, width x height):
//   MainMenu1  "Soubor" (Nový, Upravit, Smazat, a disabled divider, Konec)
//              and "Program", which runs at once from the bar.
//   GroupBox2  592,272 265x321  the emblem picture p and the hidden file
//                               list F (the bestiary files of the directory).
//   R, druh    592,8 265x265    the dice roller (DicePanel).
//   b          16,8 569x585     "Bestiář": the file choice CBS, the card
//                               memo list with its captions, and the combat
//                               panel GB with N1..N4 (CombatPanel).
//   CB         424,32 153x21    the creature choice, over b.
// Stacking follows that order (later lies on top). The browser keeps its own
// copy of one bestiary file, BrowserLines, in a Browser, whose listed
// lines CB shows by name without copying them; the refresh FormCreate
// re-reads the file list and loads the first file; CBSChange loads the chosen
// file; CBChange shows a creature's card and resets the combat panel.
//
// Logic objects the window holds, and which way the data flows:
//   RandomSource& m_random   shared with VelmarForms, which owns it. The
//                            refresh reseeds it; the combat panel draws lives
//                            from it; the dice panel reseeds and draws.
//   Browser m_browser        LoadBestiaryFile -> its lines (BrowserLines) ->
//                            CB's model, which shows the names on demand; on
//                            a creature choice its card -> the memo `list`.
//   CombatPanel m_combat     reads the card's Vitality and Resilience lines
//                            (bestiary/CreatureRecord.h) when a box is
//                            checked; holds four CombatSlot and
//                            copies each to its labels after every call.
//   DicePanel m_dice         holds one DiceRoller: the bound texts go
//                            from Od and po into it before each call, and its
//                            count, die, bounds and result come back out.
//   FileList F               the directory's *.bst names, read by the
//                            refresh; the editor and the delete dialog read
//                            them too (Forms().DR->F).
// Nothing flows back from the logic into a file except through the editor and
// the new-file dialog. The panels are owned here by std::unique_ptr and have
// no Qt parent; every widget is owned by its Qt parent.

#include "bestiary/Browser.h"
#include "core/Bytes.h"
#include "core/RandomSource.h"

#include <QMainWindow>
#include <QPixmap>

#include <memory>
#include <string>
#include <vector>

class QAction;
class QGroupBox;
class QMenu;
class QPushButton;

namespace velmar {

class ComboBox;
class DefaultButton;
class FileList;
class Image;
class Label;
class Memo;
class CombatPanel;
class DicePanel;

class TDR : public QMainWindow {
    Q_OBJECT

public:
    explicit TDR(RandomSource& random);
    ~TDR() override;

    // The create handler, which is also the refresh the other windows call.
    void FormCreate();

    // The browser.
    void CBSChange();
    void CBChange();

    // The menu.
    void novyClick();
    void UpravitClick();
    void SmazatClick();
    void KonecClick();
    void progrClick();

    // What the other windows read.
    const Lines& BrowserLines() const { return m_browser.lines(); }
    const Browser& browser() const { return m_browser; }
    const QPixmap& emblem() const { return m_emblem; }
    RandomSource& random() { return m_random; }
    void setDefaultButton(QPushButton* button);

    CombatPanel& combat() { return *m_combat; }
    DicePanel& dice() { return *m_dice; }

    // Controls, named as the handlers name them.
    QWidget* DR = nullptr; // the client area
    QMenu* Soubor1 = nullptr;
    QAction* novy = nullptr;
    QAction* Upravit = nullptr;
    QAction* Smazat = nullptr;
    QAction* s = nullptr;
    QAction* Konec = nullptr;
    QAction* progr = nullptr;
    QGroupBox* b = nullptr;
    Label* Soubor = nullptr;
    ComboBox* CBS = nullptr;
    Label* Label18 = nullptr;
    ComboBox* CB = nullptr;
    Memo* list = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    Image* p = nullptr;
    FileList* F = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenu();
    void buildPicture();
    void buildBestiary();
    void setTabOrders();
    void openMenuBar();
    void nameControls();
    // Puts the loaded file's first line and creature names into CB; false
    // when the file holds no line.
    bool listCreatures();

    RandomSource& m_random;
    Browser m_browser;                    // BrowserLines and the items of CB
    std::vector<std::string> m_fileNames; // the items of CBS, as the file system has them
    QPixmap m_emblem;
    DefaultButton* m_defaultButton = nullptr;
    std::unique_ptr<CombatPanel> m_combat;
    std::unique_ptr<DicePanel> m_dice;
    bool m_placed = false;
    bool m_loneAlt = false;
};

} // namespace velmar
