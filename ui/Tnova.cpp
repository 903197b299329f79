// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/Tnova.h"

#include "bestiary/CreatureRecord.h"
#include "bestiary/Editing.h"
#include "bestiary/EditorSave.h"
#include "bestiary/FileStore.h"
#include "bestiary/Vitality.h"
#include "core/ComboTextMatch.h"
#include "core/Errors.h"
#include "core/IntText.h"
#include "core/SpinValue.h"
#include "ui/Forms.h"
#include "ui/Messages.h"
#include "ui/TDR.h"
#include "ui/controls/Codec.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/FileList.h"
#include "ui/controls/Fonts.h"
#include "ui/controls/Label.h"
#include "ui/controls/MessageSink.h"
#include "ui/controls/NameListModel.h"
#include "ui/controls/SpinEdit.h"

#include <QPushButton>
#include <QScopeGuard>

#include <stdexcept>

namespace velmar {

namespace {

// Lets the user add, change and delete the creatures of one bestiary file through controls at
// fixed positions. Choosing a file loads its lines into EditorLines, the creature combo is filled
// from those lines, and choosing a creature copies its record into the fields. Saving goes the
// other way: the fields become a record, writeWithEdit applies it to the copy and saves that, and
// FormCreate reloads the window. EditorLines, m_identity, m_pending and m_writtenName describe one
// copy and have to change together. A reload has to load the file before it refills the creature
// combo.
constexpr int ClientWidth = 465;
constexpr int ClientHeight = 490;
constexpr int EditHeight = 21;
constexpr int SpinHeight = 22;
constexpr int ButtonWidth = 81;
constexpr int ButtonHeight = 25;
constexpr int ComboWidth = 153;

// The left edge of every field that has its label at the window's left.
constexpr int FieldLeft = 144;

QString NewCreatureText() {
    return QString::fromUtf8("Nová bytost");
}

// The free-text lines of a record, each with its field and the label beside
// it, top to bottom as the window shows them.
struct TextField {
    CreatureLine line;
    // A pointer to member lets the table be a compile-time constant and still reach the controls
    // of a window through this->*.
    LineEdit* Tnova::*edit;
    const char* editName;
    int top;
    int width;
    Label* Tnova::*label;
    const char* labelName;
    const char* caption;
};
// clang-format off
constexpr TextField TextFields[] = {
    {CreatureLine::Attack,         &Tnova::uc,    "uc",    128, 305, &Tnova::Label3,  "Label3",  "Útočné číslo:"},
    {CreatureLine::Defence,        &Tnova::oc,    "oc",    152, 305, &Tnova::Label4,  "Label4",  "Obranné číslo"},
    {CreatureLine::Size,           &Tnova::v,     "v",     200, 25,  &Tnova::Label6,  "Label6",  "Velikost:"},
    {CreatureLine::Vulnerability,  &Tnova::zran,  "zran",  224, 305, &Tnova::Label7,  "Label7",  "Zranitelnost:"},
    {CreatureLine::Mobility,       &Tnova::poh,   "poh",   248, 305, &Tnova::Label8,  "Label8",  "Pohyblivost:"},
    {CreatureLine::Intelligence,   &Tnova::int_,  "int",   272, 25,  &Tnova::Label9,  "Label9",  "Inteligence:"},
    {CreatureLine::StrengthOfMind, &Tnova::sm,    "sm",    296, 49,  &Tnova::Label10, "Label10", "Síla mysli/ZSM:"},
    {CreatureLine::Conviction,     &Tnova::presv, "presv", 320, 81,  &Tnova::Label11, "Label11", "Přesvědčení:"},
    {CreatureLine::Treasures,      &Tnova::pokl,  "pokl",  344, 305, &Tnova::Label12, "Label12", "Poklady:"},
    {CreatureLine::Experience,     &Tnova::zkus,  "zkus",  368, 49,  &Tnova::Label13, "Label13", "Zkušenost:"},
    {CreatureLine::Special,        &Tnova::zvl,   "zvl",   416, 305, &Tnova::Label14, "Label14", "Zvláštní útoky:"},
};
// clang-format on

const TextField& TextFieldOf(CreatureLine line) {
    // The rows are searched by line, not indexed, so they may stand in window order whatever the
    // values of CreatureLine. A line without a row is a programming error and throws.
    for (const TextField& field : TextFields)
        if (field.line == line)
            return field;
    throw std::logic_error("not a free-text line");
}

} // namespace

// The handlers are connected last, so no text or value set while building can run one on a
// half-built window.
Tnova::Tnova() {
    setObjectName("nova");
    setWindowTitle(QString::fromUtf8("Úprava"));
    setFont(WindowFont(11));
    setClientSize(ClientWidth, ClientHeight);

    Label15 = addLabel("Label15", "Soubor", 16, 16);
    CBS = new ComboBox(this);
    CBS->setObjectName("CBS");
    CBS->setGeometry(72, 16, ComboWidth, EditHeight);
    Label16 = addLabel("Label16", "Bytost", 240, 16);
    bytost = new ComboBox(this);
    bytost->setObjectName("bytost");
    bytost->setGeometry(296, 16, ComboWidth, EditHeight);
    bytost->setText(NewCreatureText());
    bytost->setItems({NewCreatureText()});
    // Converted once here, so that bytostChange can compare item 0 as bytes, like the names that
    // come from the file.
    m_newCreatureItem = FromUiOrThrow(NewCreatureText());

    Label1 = addLabel("Label1", "Název:", 16, 56);
    nazev = addEdit("nazev", FieldLeft, 56, 217);
    Smazat = addButton("Smazat", "Smazat bytost", 368, 54);
    Label2 = addLabel("Label2", "Životaschopnost:", 16, 104);
    zvts = addSpin("zvts", FieldLeft, 104, 57, DiceRange.min, DiceRange.max, 1);
    Bonus = addLabel("Bonus", "Bonus", 208, 104);
    bon = addSpin("bon", 256, 104, 33, BonusRange.min, BonusRange.max, 0);
    Label5 = addLabel("Label5", "Odolnost:", 16, 176);
    od = addSpin("od", FieldLeft, 176, 41, ResilienceRange.min, ResilienceRange.max, 1);
    // One row sets two members. The Attack row makes Label3 and uc, both at top 128; uc starts at
    // 144 and is 305 wide, so it ends at 449 in a window 465 wide.
    for (const TextField& field : TextFields) {
        this->*field.label = addLabel(field.labelName, field.caption, 16, field.top);
        this->*field.edit = addEdit(field.editName, FieldLeft, field.top, field.width);
    }
    OK = addButton("OK", "OK", 192, 448);
    pouz = addButton("pouz", "Použij", 280, 448);
    Storno = addButton("Storno", "Storno", 368, 448);

    // Both calls use the pointers of the controls they list, so they have to follow the creation
    // of all of them.
    setTabOrders();
    nameControls();
    setDefaultButton(OK);
    // The field of the lowest tab position has the focus when the window
    // first becomes active.
    nazev->setFocus(Qt::OtherFocusReason);

    connectGuarded(CBS, &ComboBox::changed, this, [this] { CBSChange(); });
    connectGuarded(bytost, &ComboBox::changed, this, [this] { bytostChange(); });
    connectGuarded(Smazat, &QPushButton::clicked, this, [this] { SmazatClick(); });
    connectGuarded(OK, &QPushButton::clicked, this, [this] { OKClick(); });
    // pouzClick also returns normally after a refusal, so the focus goes to nazev then too; an
    // exception skips the move. OKClick calls pouzClick directly and leaves the focus alone.
    connectGuarded(pouz, &QPushButton::clicked, this, [this] {
        pouzClick();
        // The next creature can be typed at once.
        nazev->setFocus(Qt::OtherFocusReason);
    });
    connectGuarded(Storno, &QPushButton::clicked, this, [this] { StornoClick(); });
}

Tnova::~Tnova() = default;

Label* Tnova::addLabel(const char* name, const char* caption, int left, int top) {
    return AddCaption(this, name, QString::fromUtf8(caption), left, top);
}

LineEdit* Tnova::addEdit(const char* name, int left, int top, int width) {
    auto* edit = new LineEdit(this);
    edit->setObjectName(name);
    edit->setGeometry(left, top, width, EditHeight);
    return edit;
}

SpinEdit* Tnova::addSpin(const char* name, int left, int top, int width, int minValue, int maxValue,
                         int value) {
    auto* spin = new SpinEdit(this, minValue, maxValue, value);
    spin->setObjectName(name);
    spin->setGeometry(left, top, width, SpinHeight);
    return spin;
}

QPushButton* Tnova::addButton(const char* name, const char* caption, int left, int top) {
    auto* button = new QPushButton(QString::fromUtf8(caption), this);
    button->setObjectName(name);
    button->setGeometry(left, top, ButtonWidth, ButtonHeight);
    // Qt lets an auto-default button of a dialog become the default one while it has the focus.
    // Turned off, that role stays with the button given to setDefaultButton.
    button->setAutoDefault(false);
    return button;
}

void Tnova::nameControls() {
    // Each field takes the caption of the label beside it.
    const std::pair<Label*, QWidget*> fields[] = {
        {Label15, CBS},   {Label16, bytost}, {Label1, nazev}, {Label3, uc},   {Label4, oc},
        {Label6, v},      {Label7, zran},    {Label8, poh},   {Label9, int_}, {Label10, sm},
        {Label11, presv}, {Label12, pokl},   {Label13, zkus}, {Label14, zvl},
    };
    for (const auto& [label, field] : fields) {
        label->setBuddy(field);
        field->setAccessibleName(Names::FieldName(label->text()));
    }
    // Vitality is split over two spin edits, so zvts gets a name of its own instead of the caption
    // of Label2.
    Label2->setBuddy(zvts);
    zvts->setAccessibleName(Names::DiceOfVitality());
    Bonus->setBuddy(bon);
    bon->setAccessibleName(Names::FieldName(Bonus->text()));
    Label5->setBuddy(od);
    od->setAccessibleName(Names::FieldName(Label5->text()));
}

void Tnova::setTabOrders() {
    QWidget* order[] = {nazev, uc, oc,   v,      zran,   poh, int_,   sm,   presv, pokl, zkus,
                        zvl,   OK, pouz, Storno, bytost, CBS, Smazat, zvts, bon,   od};
    // Each call puts one control right after its predecessor, so the pairs have to be set from
    // front to back: 21 controls take 20 calls, from nazev and uc to bon and od.
    for (std::size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

FileList* Tnova::BestiaryFileList() {
    TDR* main = Forms().DR;
    return main ? main->F : nullptr;
}

int Tnova::matchFileChoice() {
    // The text is compared as file-name bytes with m_fileNames, and the index found there is used
    // on CBS. This holds only while both list the same files in the same order, which FormCreate
    // ensures by filling them from one list.
    const int match = ComboTextMatch(FileNameFromUi(CBS->text()), m_fileNames);
    if (match >= 0)
        CBS->setSelectedIndex(match);
    return match;
}

std::string Tnova::chosenFileName() const {
    return FileNameFromUi(CBS->text());
}

bool Tnova::holdsAsWritten(const std::string& fileName) const {
    // Pending changes are in EditorLines but not on disk, so the copy then differs from the file
    // even when the name matches.
    if (m_writtenName.empty() || fileName != m_writtenName || !m_pending.empty())
        return false;
    FileIdentity now;
    const FileKind kind = KindOf(fileName, &now);
    // The kind is tested first, so the identity is compared only for a regular file or a link to
    // one. A file that was deleted or replaced by a directory gives false.
    return (kind == FileKind::Regular || kind == FileKind::LinkToRegular) &&
           now.sameStat(m_identity);
}

void Tnova::loadChosenFile() {
    // Right after the editor's own save the file is what EditorLines holds,
    // unless something changed it since.
    const std::string fileName = chosenFileName();
    // A copy that was only loaded does not take this path, because m_writtenName is set by a
    // successful save and nowhere else.
    if (holdsAsWritten(fileName))
        return;
    // A failed load leaves the copy empty, whatever the combos still show.
    m_writtenName.clear();
    // Everything is emptied before the load, so if LoadBestiary throws, no lines or changes of the
    // previous file remain to be saved under the new name.
    m_pending.clear();
    m_identity = {};
    EditorLines.clear();
    // The main window's lines of the same unchanged file are shared, not
    // read a second time.
    if (const TDR* main = Forms().DR; main && main->browser().holdsUnchanged(fileName)) {
        EditorLines = main->BrowserLines();
        // The identity has to come from the same source as the lines, since it is what a later
        // save passes along as the state they were read in.
        m_identity = main->browser().identity();
        return;
    }
    LoadedFile loaded = LoadBestiary(fileName);
    EditorLines = std::move(loaded.lines);
    m_identity = loaded.identity;
}

namespace {

QString StaleCopyText(const StaleCopyError& error) {
    const QString file = FileNameToUi(error.fileName());
    switch (error.reason()) {
    case StaleCopyError::Reason::NotAFile:
        return Messages::FileNoLongerPlain(file);
    case StaleCopyError::Reason::Unreadable:
        return Messages::FileChangedUnreadable(file);
    case StaleCopyError::Reason::CreatureGone:
        return Messages::CreatureGone(ToUi(error.creature()), file);
    }
    return {};
}

QString RestoreFailedText(const InPlaceRestoreError& error) {
    const QString file = FileNameToUi(error.fileName());
    // An empty path means that no copy of the file was kept, so the message cannot name one.
    if (error.copyPath().empty())
        return Messages::RestoreFailedNoCopy(file);
    return Messages::RestoreFailedCopyKept(file, FileNameToUi(error.copyPath()));
}

} // namespace

// Moves the editor's state into an EditorCopy, changes and saves it there, and moves it back. The
// two kinds of error caught here become a message and false; any other exception passes on to the
// caller.
bool Tnova::writeWithEdit(PendingEdit edit) {
    const std::string fileName = chosenFileName();
    EditorCopy copy{{std::move(EditorLines), m_identity}, std::move(m_pending)};
    // Cleared before the attempt, so that a failed save cannot leave holdsAsWritten vouching for
    // lines that never reached the disk.
    m_writtenName.clear();
    // Runs on every way out, exceptions included. Without it EditorLines and m_pending would stay
    // moved-from after a refusal, and the user's copy would be lost. Nothing may read these
    // members until it has run.
    const auto giveBack = qScopeGuard([&] {
        EditorLines = std::move(copy.file.lines);
        m_identity = copy.file.identity;
        m_pending = std::move(copy.pending);
    });
    ApplyEdit(copy, std::move(edit), fileName);
    try {
        SaveEditorCopy(copy, fileName);
    } catch (const StaleCopyError& error) {
        ShowMessage(StaleCopyText(error));
        return false;
    } catch (const InPlaceRestoreError& error) {
        ShowMessage(RestoreFailedText(error));
        return false;
    }
    // Set only after a successful save; the reload that follows then finds the lines in place and
    // does not read the file.
    m_writtenName = fileName;
    return true;
}

void Tnova::refillCreatures() {
    // The fixed entry comes first and the creatures follow in file order, which is why
    // bytostChange subtracts 1 from the item index. EditorLines has to be loaded before this is
    // called.
    bytost->clearAll();
    bytost->setText(NewCreatureText());
    // The names are read from a copy of EditorLines that shares its bytes.
    bytost->setNames(EditorLines, {NewCreatureText()});
}

void Tnova::resetFields() {
    // The start values 1, 0 and 1 are those the constructor gives the spin edits. Only the fields
    // change; the combos and EditorLines stay as they are.
    nazev->clear();
    zvts->setValue(1);
    bon->setValue(0);
    oc->clear();
    uc->clear();
    od->setValue(1);
    for (LineEdit* edit : {v, zran, poh, int_, sm, presv, pokl, zkus, zvl})
        edit->clear();
}

void Tnova::clampSpinEdits() {
    for (SpinEdit* spin : {zvts, bon, od}) {
        // The typed text is examined, not value(), and an out-of-range number is handed to
        // setValue to be clamped. Text that is no number is left alone.
        const auto number = TryStrToInt(FromUiLossy(spin->text()));
        if (number && (*number < spin->minValue() || *number > spin->maxValue()))
            spin->setValue(*number);
    }
}

LineEdit* Tnova::textEdit(CreatureLine line) const {
    return this->*TextFieldOf(line).edit;
}

Label* Tnova::textLabel(CreatureLine line) const {
    return this->*TextFieldOf(line).label;
}

Lines Tnova::recordFromFields() const {
    // Converted in line order, so the first field the code page cannot hold
    // is the one reported.
    CreatureFields fields;
    // The label's text goes along so that an error can name the field. A throw here comes before
    // writeWithEdit is entered, so EditorLines is still untouched.
    fields.name = FromUiOrThrow(nazev->text(), Label1->text());
    fields.dice = zvts->value();
    fields.bonus = bon->value();
    for (CreatureLine line : FreeTextLines)
        fields.text(line) = FromUiOrThrow(textEdit(line)->text(), textLabel(line)->text());
    fields.resilience = od->value();
    return RecordFromFields(fields);
}

void Tnova::FormCreate() {
    const FileList* files = BestiaryFileList();
    // Without files there is nothing to load, and the combos, the fields and the copy stay as they
    // were.
    if (!files || files->isEmpty())
        return;
    if (!KeepFileChoice) {
        CBS->clearAll();
        // Taken from the same list as the items of CBS below, so that an index into one is valid
        // for the other.
        m_fileNames = files->names();
        CBS->setText(FileNameToUi(m_fileNames.front()));
        CBS->setItems(files->items());
    }
    loadChosenFile();
    refillCreatures();
    resetFields();
    setDefaultButton(OK);
}

void Tnova::Open() {
    // A save or deletion leaves this flag set, so it has to be cleared before FormCreate or the
    // file list would not be rebuilt.
    KeepFileChoice = false;
    bringToFront();
    FormCreate();
}

void Tnova::CBSChange() {
    // While a name is being typed it may match no file; the copy and the fields of the previous
    // file then stay.
    if (matchFileChoice() < 0)
        return;
    loadChosenFile();
    refillCreatures();
    resetFields();
}

void Tnova::bytostChange() {
    const auto text = FromUi(bytost->text());
    const NameListModel& items = bytost->itemModel();
    // Gives the match the bytes of each item on demand, so the names need not be gathered into a
    // list first. Item 0 is the fixed entry and is answered from m_newCreatureItem.
    const auto itemBytes = [&](std::size_t i) -> std::string_view {
        return i == 0 ? std::string_view(m_newCreatureItem) : *items.name(static_cast<int>(i));
    };
    const int match =
        text ? ComboTextMatch(*text, static_cast<std::size_t>(items.rowCount()), itemBytes) : -1;
    if (match < 0)
        return;
    bytost->setSelectedIndex(match);
    if (bytost->text() == NewCreatureText()) {
        resetFields();
        return;
    }

    // Item 0 is no record, so item n is record n - 1. With Orc and Troll in the file, Troll is
    // item 2 and RecordStart(1) gives the first line of its record.
    const std::size_t first = RecordStart(static_cast<std::size_t>(match - 1));

    // Each field is shown as soon as it is read, so what was read before a
    // failure stays on screen.
    struct Fields : CreatureFieldSink {
        Tnova& nova;
        explicit Fields(Tnova& window) : nova(window) {}
        void name(std::string_view text) override { nova.nazev->setText(ToUi(text)); }
        void vitality(std::int32_t dice, std::int32_t bonus) override {
            nova.zvts->setValue(dice);
            nova.bon->setValue(bonus);
        }
        void resilience(std::int32_t value) override { nova.od->setValue(value); }
        void text(CreatureLine line, std::string_view text) override {
            nova.textEdit(line)->setText(ToUi(text));
        }
    } fields(*this);
    ReadCreatureFields(EditorLines, first, fields);
}

void Tnova::pouzClick() {
    // A save started with Enter leaves the focus in its field; the numbers
    // are clamped as leaving the field would, so that the file never holds
    // a vitality or resilience outside the ranges.
    clampSpinEdits();
    if (matchFileChoice() < 0) {
        ShowMessage(Messages::FileNotFound());
        return;
    }
    if (nazev->text().isEmpty()) {
        ShowMessage(Messages::CreatureNeedsName());
        // Tells OKClick, which set the flag before calling, to keep the window open with what was
        // typed.
        CloseAfterSave = false;
        return;
    }
    // The record is built before writeWithEdit starts, so a field that cannot be converted stops
    // the save before the copy is touched.
    if (!writeWithEdit(PendingEdit::Place(recordFromFields()))) {
        CloseAfterSave = false;
        return;
    }
    // Keeps CBS on the file just saved. After saving Goblin to a.bst, loadChosenFile finds the
    // copy as written, the creature combo lists Goblin as well, and the fields are reset.
    KeepFileChoice = true;
    FormCreate();
}

void Tnova::OKClick() {
    // Has to be set before the save, because pouzClick reports a refusal by clearing it. An
    // exception from pouzClick skips the closing below.
    CloseAfterSave = true;
    pouzClick();
    if (CloseAfterSave) {
        hide();
        Forms().DR->FormCreate();
    }
}

void Tnova::StornoClick() {
    EditorLines.clear();
    m_pending.clear();
    m_identity = {};
    // Goes together with the lines: a name left here would stand for a written copy that has just
    // been emptied.
    m_writtenName.clear();
    Forms().DR->FormCreate();
    hide();
}

void Tnova::SmazatClick() {
    if (matchFileChoice() < 0) {
        ShowMessage(Messages::FileNotFound());
        return;
    }
    // The fixed entry stands for no record, so there is nothing to remove.
    if (bytost->text() == NewCreatureText()) {
        ShowMessage(Messages::ChooseCreatureFirst());
        return;
    }
    // A text the code page cannot hold names no creature.
    const auto name = FromUi(bytost->text());
    if (!name)
        throw ListIndexError(-1);
    if (!writeWithEdit(PendingEdit::Remove(*name)))
        return;
    // The file stays chosen, while the reload puts the creature combo back to the new entry and
    // resets the fields.
    KeepFileChoice = true;
    FormCreate();
}

} // namespace velmar
