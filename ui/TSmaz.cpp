// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/TSmaz.h"

#include "bestiary/FileStore.h"
#include "ui/Forms.h"
#include "ui/Messages.h"
#include "ui/TDR.h"
#include "ui/controls/Codec.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/FileList.h"
#include "ui/controls/Fonts.h"
#include "ui/controls/Label.h"
#include "ui/controls/MessageSink.h"

#include <QFile>
#include <QPushButton>

#include <string>

namespace velmar {

TSmaz::TSmaz() : Form(nullptr, Frame::Dialog) {
    setObjectName("Smaz");
    setWindowTitle("Smaz");
    setFont(WindowFont(11));
    setClientSize(162, 106);

    Label1 = AddCaption(this, "Label1", "Soubor:", 8, 8);

    // Built in tab order, so that the button has the focus when first shown.
    OK = addDialogButton("OK", QStringLiteral("Smazat"), {16, 72, 62, 25});
    connectGuarded(OK, &QPushButton::clicked, this, [this] { OKClick(); });

    Storno = addDialogButton("Storno", QStringLiteral("Storno"), {83, 72, 62, 25});
    connectGuarded(Storno, &QPushButton::clicked, this, [this] { StornoClick(); });

    s = new ComboBox(this);
    placeField(s, "s", {16, 40, 129, 21}, Label1);

    setTabOrder(OK, Storno);
    setTabOrder(Storno, s);
    setDefaultButton(OK);
}

void TSmaz::FormCreate() {}

void TSmaz::Open() {
    bringToFront();
    s->clearAll();
    const FileList* files = Forms().DR ? Forms().DR->F : nullptr;
    if (!files || files->isEmpty())
        return;
    s->setText(FileNameToUi(files->names().front()));
    s->setItems(files->items());
}

void TSmaz::OKClick() {
    // The file goes to the desktop's trash, so that a misclick can be undone.
    const auto trash = [](const std::string& path) {
        // Qt's trash names files by their text, which must give back the
        // same bytes.
        const QString name = QFile::decodeName(QByteArray::fromStdString(path));
        if (QFile::encodeName(name).toStdString() != path)
            return TrashAnswer::CannotName;
        return QFile::moveToTrash(name) ? TrashAnswer::Trashed : TrashAnswer::Failed;
    };
    switch (DeleteBestiary(FileNameFromUi(s->text()), trash)) {
    case DeleteResult::Trashed:
    case DeleteResult::Removed:
        break;
    case DeleteResult::NotDeletable:
    case DeleteResult::TrashFailed:
        ShowMessage(Messages::CannotDeleteFile());
        return;
    }
    hide();
    if (TDR* main = Forms().DR)
        main->FormCreate();
}

void TSmaz::StornoClick() {
    hide();
}

} // namespace velmar
