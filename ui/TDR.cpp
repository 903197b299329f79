// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/TDR.h"

#include "bestiary/BestiaryFile.h"
#include "core/ComboTextMatch.h"
#include "core/Errors.h"
#include "ui/CombatPanel.h"
#include "ui/DicePanel.h"
#include "ui/Forms.h"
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
#include "ui/controls/Image.h"
#include "ui/controls/Label.h"
#include "ui/controls/Memo.h"
#include "ui/controls/MessageSink.h"
#include "ui/controls/RadioGroup.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QMenuBar>
#include <QScreen>
#include <QTextDocument>

#include <filesystem>

using namespace velmar;

namespace {

// The client area below the menu bar; the outer frame adds the title bar and
// the borders, which the window manager draws.
constexpr int ClientWidth = 873;
constexpr int ClientHeight = 604;

struct CardCaption {
    int line;
    const char* name;
    const char* caption;
};

constexpr CardCaption CardCaptions[] = {
    {0, "Label7", "Název:"},         {2, "Label1", "Životaschopnost:"},
    {3, "Label2", "Útočné číslo:"},  {4, "Label3", "Obranné číslo:"},
    {5, "Label4", "Odolnost:"},      {6, "Label5", "Velikost:"},
    {7, "Label6", "Zranitelnost:"},  {8, "Label10", "Pohyblivost:"},
    {9, "Label11", "Inteligence:"},  {10, "Label12", "Síla mysli/ZSM:"},
    {11, "Label13", "Přesvědčení:"}, {12, "Label14", "Poklady:"},
    {13, "Label15", "Zkušenost:"},   {15, "Label16", "Zvláštní útoky:"},
};

QStringList ToUiList(const std::vector<Bytes>& names) {
    QStringList out;
    out.reserve(static_cast<qsizetype>(names.size()));
    for (const auto& name : names)
        out.append(ToUi(name));
    return out;
}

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
    DR->setFixedSize(ClientWidth, ClientHeight);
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
    GroupBox2 = new QGroupBox(DR);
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
    F->setDirectory(velmar::WorkingDirectory());
}

void TDR::buildBestiary() {
    b = new QGroupBox(QString::fromUtf8("Bestiář"), DR);
    b->setObjectName("b");
    b->setGeometry(16, 8, 569, 585);
    b->setFont(BardFont(21));

    Soubor = new Label(b, "Ze souboru:", 104, 24, 0, 17);
    Soubor->setObjectName("Soubor");
    Soubor->setFont(BardFont(13));
    CBS = new ComboBox(b);
    CBS->setObjectName("CBS");
    CBS->setGeometry(192, 24, 145, 21);
    CBS->setFont(WindowFont(11));
    connectGuarded(CBS, &ComboBox::changed, this, [this] { CBSChange(); });
    Label18 = new Label(b, "Bytost:", 352, 24, 0, 17);
    Label18->setObjectName("Label18");
    Label18->setFont(BardFont(13));

    list = new Memo(b);
    list->setObjectName("list");
    list->setGeometry(144, 72, 417, 297);
    list->setFont(WindowFont(13));
    list->setRowPitch(16); // level with the captions, 16 pixels apart
    list->document()->setDocumentMargin(1);
    for (const auto& c : CardCaptions) {
        auto* label = new Label(b, QString::fromUtf8(c.caption), 16, 72 + 16 * c.line, 0, 17);
        label->setObjectName(c.name);
        label->setFont(BardFont(13));
    }
}

void TDR::setTabOrders() {
    // The window's direct children, then the order inside the bestiary group.
    QWidget::setTabOrder(m_dice->druh, m_dice->R);
    QWidget::setTabOrder(m_dice->R, b);
    QWidget::setTabOrder(b, CB);
    QWidget::setTabOrder(CB, GroupBox2);
    QWidget* inside[] = {
        list, m_combat->N[0], m_combat->N[1], m_combat->N[2], m_combat->N[3], m_combat->GB, CBS};
    for (std::size_t i = 1; i < std::size(inside); ++i)
        QWidget::setTabOrder(inside[i - 1], inside[i]);
}

void TDR::setDefaultButton(QPushButton* button) {
    m_defaultButton->setButton(button);
}

void TDR::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!m_placed) {
        m_placed = true;
        if (QScreen* screen = this->screen()) {
            const QRect area = screen->availableGeometry();
            move(area.center() - rect().center());
        }
    }
}

void TDR::FormCreate() {
    F->Update();

    CB->clearAll();
    m_creatureNames.clear();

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

        m_browserLines.clear();
        // Right after the editor's own save the file need not be read again.
        const std::string first = FileNameFromUi(CBS->text());
        const Tnova* editor = Forms().nova;
        m_browserLines =
            editor && editor->holdsAsWritten(first) ? editor->EditorLines : LoadBestiaryFile(first);
        m_random.Reseed();
        if (!m_browserLines.empty()) {
            CB->setText(ToUi(m_browserLines.front()));
            m_creatureNames = ListCreatureNames(m_browserLines);
            CB->setItems(ToUiList(m_creatureNames));
        }
        CBS->setEnabled(true);
        CB->setEnabled(true);
    }
    if (CB->count() == 0)
        CB->setEnabled(false);
}

void TDR::CBSChange() {
    const int match = ComboTextMatch(FileNameFromUi(CBS->text()), m_fileNames);
    if (match < 0)
        return;
    CBS->setSelectedIndex(match);
    if (F->isEmpty())
        return;

    m_browserLines.clear();
    m_browserLines = LoadBestiaryFile(FileNameFromUi(CBS->text()));
    CB->clearAll();
    m_creatureNames.clear();
    if (!m_browserLines.empty()) {
        CB->setText(ToUi(m_browserLines.front()));
        m_creatureNames = ListCreatureNames(m_browserLines);
        CB->setItems(ToUiList(m_creatureNames));
        CB->setEnabled(true);
    }
}

void TDR::CBChange() {
    const auto text = FromUi(CB->text());
    const int match = text ? ComboTextMatch(*text, m_creatureNames) : -1;
    if (match < 0)
        return;
    CB->setSelectedIndex(match);

    list->clearLines();
    m_combat->PrepareSlots(CB->text());
    const std::size_t first = 16 * static_cast<std::size_t>(match);
    for (std::size_t k = 0; k < 16; ++k) {
        if (first + k >= m_browserLines.size())
            throw ListIndexError(static_cast<std::int64_t>(first + k));
        list->appendLine(ToUi(m_browserLines[first + k]));
    }
    m_combat->ResetSlots();
}

void TDR::novyClick() {
    Forms().Filenam->Open();
}

void TDR::UpravitClick() {
    if (F->isEmpty()) {
        ShowMessage(QString::fromUtf8("Není uložen žádný soubor."));
        return;
    }
    Forms().nova->Open();
}

void TDR::SmazatClick() {
    if (F->isEmpty()) {
        ShowMessage(QString::fromUtf8("Není uložen žádný soubor."));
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
