// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/TSmaz.h"

#include "ui/Forms.h"
#include "ui/Messages.h"
#include "ui/TDR.h"
#include "ui/controls/Codec.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/FileList.h"
#include "ui/controls/Fonts.h"
#include "ui/controls/Label.h"
#include "ui/controls/MessageSink.h"

#include <QPushButton>

#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Whether the name may be deleted: a bare name of the kind the file list
// shows (visible, ending in ".bst"), for a regular file or a link to one.
bool IsDeletableBestiary(const std::string& name) {
    if (name.find('/') != std::string::npos || name.find('\0') != std::string::npos ||
        !FileList::MatchesMask(name))
        return false;
    struct stat entry {};
    if (::lstat(name.c_str(), &entry) != 0)
        return false;
    if (S_ISREG(entry.st_mode))
        return true;
    if (!S_ISLNK(entry.st_mode))
        return false;
    struct stat target {};
    return ::stat(name.c_str(), &target) == 0 && S_ISREG(target.st_mode);
}

} // namespace

TSmaz::TSmaz() : Form(nullptr, Frame::Dialog) {
    setObjectName("Smaz");
    setWindowTitle("Smaz");
    setFont(WindowFont(11));
    setClientSize(162, 106);

    Label1 = new Label(this, "Soubor:", 8, 8, 0, 17);
    Label1->setObjectName("Label1");
    Label1->setFont(BardFont(13));

    // Built in tab order, so that the button has the focus when first shown.
    OK = new QPushButton("Smazat", this);
    OK->setObjectName("OK");
    OK->setGeometry(16, 72, 62, 25);
    OK->setFont(WindowFont(11));
    connectGuarded(OK, &QPushButton::clicked, this, [this] { OKClick(); });

    Storno = new QPushButton("Storno", this);
    Storno->setObjectName("Storno");
    Storno->setGeometry(83, 72, 62, 25);
    Storno->setFont(WindowFont(11));
    connectGuarded(Storno, &QPushButton::clicked, this, [this] { StornoClick(); });

    s = new ComboBox(this);
    s->setObjectName("s");
    s->setGeometry(16, 40, 129, 21);
    s->setFont(WindowFont(11));

    Label1->setBuddy(s);
    s->setAccessibleName(Names::FieldName(Label1->text()));
    setTabOrder(OK, Storno);
    setTabOrder(Storno, s);
    setDefaultButton(OK);
}

void TSmaz::FormCreate() {}

void TSmaz::Open() {
    show();
    raise();
    activateWindow();
    s->clearAll();
    const FileList* files = Forms().DR ? Forms().DR->F : nullptr;
    if (!files || files->isEmpty())
        return;
    s->setText(FileNameToUi(files->names().front()));
    s->setItems(files->items());
}

void TSmaz::OKClick() {
    const std::string name = FileNameFromUi(s->text());
    if (!IsDeletableBestiary(name) || ::unlink(name.c_str()) != 0) {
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
