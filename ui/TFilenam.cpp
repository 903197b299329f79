// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/TFilenam.h"

#include "bestiary/FileStore.h"
#include "ui/Forms.h"
#include "ui/TDR.h"
#include "ui/controls/Codec.h"
#include "ui/controls/Fonts.h"
#include "ui/controls/Label.h"
#include "ui/controls/MessageSink.h"

#include <QLineEdit>
#include <QPushButton>

#include <string>

using velmar::CreateResult;
using velmar::NameRefusal;

namespace {

QString TooLongText() {
    return QString::fromUtf8("Jméno souboru je příliš dlouhé.");
}

// The reason a typed name cannot name a new file of the working directory,
// or an empty text when it can. The name is checked as typed, before ".bst"
// is added.
QString RefusalOf(const QString& typed, const std::string& nativeName) {
    switch (velmar::CheckNewFileName(FileNameFromUi(typed), nativeName)) {
    case NameRefusal::SlashOrControl:
        return QString::fromUtf8("Jméno souboru nesmí obsahovat lomítko ani řídicí znaky.");
    case NameRefusal::LeadingDot:
        return QString::fromUtf8("Jméno souboru nesmí začínat tečkou.");
    case NameRefusal::TooLong:
        if (FileNameToUi(nativeName) != typed + QStringLiteral(".bst"))
            break;
        return TooLongText();
    case NameRefusal::None:
        break;
    }
    if (FileNameToUi(nativeName) != typed + QStringLiteral(".bst"))
        return QString::fromUtf8("Jméno souboru obsahuje znak, který nelze použít.");
    return {};
}

} // namespace

TFilenam::TFilenam() : Form(nullptr, Frame::Dialog) {
    setObjectName("Filenam");
    setWindowTitle(QString::fromUtf8("Nový"));
    setFont(WindowFont(11));
    setClientSize(162, 106);

    Label1 = new Label(this, QString::fromUtf8("Název nového souboru:"), 8, 8, 0, 17);
    Label1->setObjectName("Label1");
    Label1->setFont(BardFont(13));

    Fn = new QLineEdit(this);
    Fn->setObjectName("Fn");
    Fn->setGeometry(16, 40, 129, 21);
    Fn->setFont(WindowFont(11));

    OK = new QPushButton("OK", this);
    OK->setObjectName("OK");
    OK->setGeometry(16, 72, 62, 25);
    OK->setFont(WindowFont(11));
    connectGuarded(OK, &QPushButton::clicked, this, [this] { OKClick(); });

    Storno = new QPushButton("Storno", this);
    Storno->setObjectName("Storno");
    Storno->setGeometry(83, 72, 62, 25);
    Storno->setFont(WindowFont(11));
    connectGuarded(Storno, &QPushButton::clicked, this, [this] { StornoClick(); });

    setTabOrder(Fn, OK);
    setTabOrder(OK, Storno);
    setDefaultButton(OK);
}

void TFilenam::FormCreate() {}

void TFilenam::Open() {
    show();
    raise();
    activateWindow();
}

void TFilenam::OKClick() {
    const QString typed = Fn->text();
    if (typed.isEmpty()) {
        ShowMessage(QString::fromUtf8("Soubor musí mít jméno."));
        return;
    }
    const std::string name = FileNameFromUi(typed + QStringLiteral(".bst"));
    if (const QString refusal = RefusalOf(typed, name); !refusal.isEmpty()) {
        ShowMessage(refusal);
        return;
    }
    switch (velmar::CreateFreshBestiary(name)) {
    case CreateResult::Created:
        break;
    case CreateResult::Exists:
        ShowMessage(QString::fromUtf8("Soubor s tímto jménem už existuje."));
        return;
    case CreateResult::TooLong:
        ShowMessage(TooLongText());
        return;
    }
    Fn->clear();
    hide();
    if (TDR* main = Forms().DR)
        main->FormCreate();
}

void TFilenam::StornoClick() {
    Fn->clear();
    hide();
}
