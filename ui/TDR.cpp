// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/TDR.h"

#include "bestiary/BestiaryFile.h"
#include "bestiary/CreatureRecord.h"
#include "core/ComboTextMatch.h"
#include "core/Errors.h"
#include "ui/CombatPanel.h"
#include "ui/DicePanel.h"
#include "ui/Forms.h"
#include "ui/Messages.h"
#include "ui/TAboutBox.h"
#include "ui/TFilenam.h"
#include "ui/TSmaz.h"
#include "ui/Tnova.h"
#include "ui/controls/CheckBox.h"
#include "ui/controls/Codec.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/DefaultButton.h"
#include "ui/controls/FileList.h"
#include "ui/controls/Fonts.h"
#include "ui/controls/Form.h"
#include "ui/controls/GroupBox.h"
#include "ui/controls/Image.h"
#include "ui/controls/Label.h"
#include "ui/controls/Memo.h"
#include "ui/controls/MessageSink.h"
#include "ui/controls/RadioGroup.h"
#include "ui/controls/SpinButton.h"
#include "ui/controls/SpinEdit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTextDocument>

#include <filesystem>

namespace velmar {

namespace {

// The client area below the menu bar; the outer frame adds the title bar and
// the borders, which the window manager draws.
constexpr int ClientWidth = 873;
constexpr int ClientHeight = 604;

struct CardCaption {
    CreatureLine line;
    const char* name;
    const char* caption;
};

// Each caption stands level with the card row of its record line.
constexpr CardCaption CardCaptions[] = {
    {CreatureLine::Name, "Label7", "Název:"},
    {CreatureLine::Vitality, "Label1", "Životaschopnost:"},
    {CreatureLine::Attack, "Label2", "Útočné číslo:"},
    {CreatureLine::Defence, "Label3", "Obranné číslo:"},
    {CreatureLine::Resilience, "Label4", "Odolnost:"},
    {CreatureLine::Size, "Label5", "Velikost:"},
    {CreatureLine::Vulnerability, "Label6", "Zranitelnost:"},
    {CreatureLine::Mobility, "Label10", "Pohyblivost:"},
    {CreatureLine::Intelligence, "Label11", "Inteligence:"},
    {CreatureLine::StrengthOfMind, "Label12", "Síla mysli/ZSM:"},
    {CreatureLine::Conviction, "Label13", "Přesvědčení:"},
    {CreatureLine::Treasures, "Label14", "Poklady:"},
    {CreatureLine::Experience, "Label15", "Zkušenost:"},
    {CreatureLine::Special, "Label16", "Zvláštní útoky:"},
};

} // namespace

TDR::TDR(RandomSource& random) : m_random(random) {
    setObjectName("DR");
    setWindowTitle("Velmar");
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(WindowFont(11));
    m_emblem = QPixmap(":/velmar/emblem.png");

    DR = new QWidget(this);
    DR->setObjectName("client");
    // The controls keep their places when the window is made smaller or
    // larger; what does not fit is cut off.
    DR->setMinimumSize(0, 0);
    setCentralWidget(DR);
    m_defaultButton = new DefaultButton(this);

    buildMenu();
    buildPicture();
    m_dice = std::make_unique<DicePanel>(*this, DR, m_random);
    buildBestiary();
    m_combat = std::make_unique<CombatPanel>(*this, b, m_random);

    CB = new ComboBox(DR);
    CB->setObjectName("CB");
    CB->setGeometry(424, 32, 153, 21);
    connectGuarded(CB, &ComboBox::changed, this, [this] { CBChange(); });

    setTabOrders();
    nameControls();
    qApp->installEventFilter(this);
    resize(ClientWidth, ClientHeight + menuBar()->sizeHint().height());
}

TDR::~TDR() = default;

void TDR::buildMenu() {
    QMenuBar* bar = menuBar();
    bar->setObjectName("MainMenu1");
    Soubor1 = bar->addMenu("Soubor");
    Soubor1->setObjectName("Soubor1");
    auto add = [this](const char* name, const QString& caption, void (TDR::*handler)()) {
        QAction* action = Soubor1->addAction(caption);
        action->setObjectName(name);
        if (handler)
            connectGuarded(action, &QAction::triggered, this,
                           [this, handler] { (this->*handler)(); });
        return action;
    };
    novy = add("novy", QString::fromUtf8("Nový"), &TDR::novyClick);
    Upravit = add("Upravit", "Upravit", &TDR::UpravitClick);
    Smazat = add("Smazat", "Smazat", &TDR::SmazatClick);
    s = add("s", "--------------", nullptr);
    s->setEnabled(false);
    Konec = add("Konec", "Konec", &TDR::KonecClick);
    progr = bar->addAction("Program");
    progr->setObjectName("progr");
    connectGuarded(progr, &QAction::triggered, this, [this] { progrClick(); });
}

void TDR::buildPicture() {
    GroupBox2 = new GroupBox(DR);
    GroupBox2->setObjectName("GroupBox2");
    GroupBox2->setGeometry(592, 272, 265, 321);
    p = new Image(GroupBox2, Image::Mode::Center);
    p->setObjectName("p");
    p->setGeometry(8, 13, 249, 300);
    p->setPicture(m_emblem);
    F = new FileList(GroupBox2);
    F->setObjectName("F");
    F->setGeometry(80, 96, 145, 97);
    // Also a removed working directory has a name, which the refresh reports.
    F->setDirectory(WorkingDirectory());
}

void TDR::buildBestiary() {
    b = new GroupBox(QString::fromUtf8("Bestiář"), DR);
    b->setObjectName("b");
    b->setGeometry(16, 8, 569, 585);
    b->setFont(BardFont(21));

    Soubor = AddCaption(b, "Soubor", "Ze souboru:", 104, 24);
    CBS = new ComboBox(b);
    CBS->setObjectName("CBS");
    CBS->setGeometry(192, 24, 145, 21);
    CBS->setFont(WindowFont(11));
    connectGuarded(CBS, &ComboBox::changed, this, [this] { CBSChange(); });
    Label18 = AddCaption(b, "Label18", "Bytost:", 352, 24);

    list = new Memo(b);
    list->setObjectName("list");
    list->setGeometry(144, 72, 417, 297);
    list->setFont(WindowFont(13));
    list->setRowPitch(16); // level with the captions, 16 pixels apart
    list->document()->setDocumentMargin(1);
    for (const auto& c : CardCaptions) {
        const int row = static_cast<int>(Index(c.line));
        AddCaption(b, c.name, QString::fromUtf8(c.caption), 16, 72 + 16 * row);
    }
}

void TDR::setTabOrders() {
    // The window's direct children come in the order druh, R, b, CB,
    // GroupBox2, and inside b the order is list, N1..N4, GB, CBS; inside R
    // it is kolik, GroupBox1, Button1, vysl, and inside each slot box "Zranění",
    // "Léčení", the magic arrows and the two amounts. Qt keeps one chain of
    // the controls that take the focus, so the chain is given control by
    // control; the group boxes take no focus themselves.
    std::vector<QWidget*> chain;
    for (int i = 0; i < m_dice->druh->count(); ++i)
        chain.push_back(m_dice->druh->button(i));
    chain.insert(chain.end(),
                 std::initializer_list<QWidget*>{m_dice->SpinButton1, m_dice->Od, m_dice->po,
                                                 m_dice->Button1, m_dice->vysl, list});
    for (int i = 0; i < 4; ++i)
        chain.push_back(m_combat->N[i]);
    for (int i = 0; i < 4; ++i) {
        const CombatPanel::SlotControls& slot = m_combat->controls(i);
        chain.insert(chain.end(),
                     std::initializer_list<QWidget*>{slot.d, slot.c, slot.msb, slot.dse, slot.cse});
    }
    chain.insert(chain.end(), std::initializer_list<QWidget*>{CBS, CB});
    for (std::size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void TDR::nameControls() {
    // The combo boxes take the names of the labels beside them.
    Soubor->setBuddy(CBS);
    CBS->setAccessibleName(Names::FieldName(Soubor->text()));
    Label18->setBuddy(CB);
    CB->setAccessibleName(Names::FieldName(Label18->text()));
    list->setAccessibleName(Names::CardMemo());
    p->setAccessibleName(Names::Emblem());
}

void TDR::setDefaultButton(QPushButton* button) {
    m_defaultButton->setButton(button);
}

void TDR::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!m_placed) {
        m_placed = true;
        PlaceCentred(this);
    }
}

bool TDR::eventFilter(QObject* watched, QEvent* event) {
    // F10, or Alt pressed and released with nothing in between, opens the
    // menu bar from the keyboard, whichever control of this window has the
    // focus; the items themselves have no shortcuts.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->isAutoRepeat())
            return false;
        // Platforms differ in whether the Alt press itself carries AltModifier.
        m_loneAlt =
            key->key() == Qt::Key_Alt && (key->modifiers() & ~Qt::AltModifier) == Qt::NoModifier;
        if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::NoModifier) {
            openMenuBar();
            return true;
        }
        return false;
    }
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Alt || key->isAutoRepeat() || !m_loneAlt)
            return false;
        m_loneAlt = false;
        openMenuBar();
        return true;
    }
    case QEvent::ShortcutOverride:
        // A key that may be a shortcut comes here first, and may never
        // arrive as a key press.
        if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Alt)
            m_loneAlt = false;
        return false;
    case QEvent::MouseButtonPress:
        m_loneAlt = false;
        return false;
    default:
        return false;
    }
}

void TDR::openMenuBar() {
    menuBar()->setFocus(Qt::MenuBarFocusReason);
    menuBar()->setActiveAction(Soubor1->menuAction());
}

void TDR::FormCreate() {
    F->Update();

    CB->clearAll();
    m_browser.clearList();

    if (F->isEmpty()) {
        CBS->clearAll();
        m_fileNames.clear();
        CBS->setText(QString::fromUtf8("- žádný soubor -"));
        CBS->setEnabled(false);
    } else {
        CBS->clearAll();
        m_fileNames = F->names();
        CBS->setText(FileNameToUi(m_fileNames.front()));
        CBS->setItems(F->items());

        // Right after the editor's own save the file need not be read again.
        const std::string first = FileNameFromUi(CBS->text());
        const Tnova* editor = Forms().nova;
        if (editor && editor->holdsAsWritten(first))
            m_browser.take(editor->EditorLines);
        else
            m_browser.load(first);
        m_random.Reseed();
        listCreatures();
        CBS->setEnabled(true);
        CB->setEnabled(true);
    }
    if (CB->count() == 0)
        CB->setEnabled(false);
}

bool TDR::listCreatures() {
    if (m_browser.lines().empty())
        return false;
    CB->setText(ToUi(m_browser.lines().front()));
    m_browser.list();
    CB->setNames(m_browser.listed());
    return true;
}

void TDR::CBSChange() {
    const int match = ComboTextMatch(FileNameFromUi(CBS->text()), m_fileNames);
    if (match < 0)
        return;
    CBS->setSelectedIndex(match);
    if (F->isEmpty())
        return;

    m_browser.load(FileNameFromUi(CBS->text()));
    CB->clearAll();
    m_browser.clearList();
    if (listCreatures())
        CB->setEnabled(true);
}

void TDR::CBChange() {
    const QString shown = CB->text();
    // A text of megabytes is matched only when some name is that long, so
    // that typing into it does not convert it all at every keystroke.
    if (shown.size() > 4096 && !m_browser.listsNameOfSize(static_cast<std::size_t>(shown.size())))
        return;
    const auto text = FromUi(shown);
    const int match = text ? m_browser.matchListed(*text) : -1;
    if (match < 0)
        return;
    CB->setSelectedIndex(match);

    list->clearLines();
    m_combat->PrepareSlots(CB->text());
    for (const std::string_view line : m_browser.card(static_cast<std::size_t>(match)))
        list->appendLine(ToUi(line));
    m_combat->ResetSlots();
}

void TDR::novyClick() {
    Forms().Filenam->Open();
}

void TDR::UpravitClick() {
    if (F->isEmpty()) {
        ShowMessage(Messages::NoFileSaved());
        return;
    }
    Forms().nova->Open();
}

void TDR::SmazatClick() {
    if (F->isEmpty()) {
        ShowMessage(Messages::NoFileSaved());
        return;
    }
    Forms().Smaz->Open();
}

void TDR::KonecClick() {
    QApplication::quit();
}

void TDR::progrClick() {
    Forms().AboutBox->Open();
}

void TDR::closeEvent(QCloseEvent* event) {
    event->accept();
    QApplication::quit();
}

} // namespace velmar
