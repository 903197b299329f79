// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/TAboutBox.h"

#include "ui/Forms.h"
#include "ui/Messages.h"
#include "ui/TDR.h"
#include "ui/controls/Fonts.h"
#include "ui/controls/Image.h"
#include "ui/controls/Label.h"
#include "ui/controls/MessageSink.h"

#include <QFrame>
#include <QPalette>
#include <QPushButton>

namespace velmar {

// Builds every control but leaves PI without a picture; FormCreate supplies that later. The form
// has no parent window, while the controls belong to the form or to Panel1.
TAboutBox::TAboutBox() : Form(nullptr, Frame::Dialog) {
    setObjectName("AboutBox");
    setWindowTitle(QStringLiteral("O programu \"Velmar\""));
    setFont(WindowFont(11));
    setPalette(LightPalette());
    setClientSize(298, 187);

    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setLineWidth(1);
    Panel1->setGeometry(8, 8, 281, 137);

    // Placed relative to Panel1, not to the window: 8,8 inside a panel at 8,8 puts the emblem at
    // 16,16 of the client area. The labels below follow the same rule.
    PI = new Image(Panel1, Image::Mode::Stretch);
    PI->setObjectName("PI");
    PI->setGeometry(8, 8, 65, 73);
    PI->setAccessibleName(Names::Emblem());

    ProductName = new Label(Panel1, "Product Name: Velmar", 88, 16, 0, 13);
    ProductName->setObjectName("ProductName");
    Version = new Label(Panel1, "Version: 1.1", 88, 40, 0, 13);
    Version->setObjectName("Version");
    Copyright = new Label(Panel1, Messages::AboutCredit(), 8, 96, 0, 13);
    Copyright->setObjectName("Copyright");

    OKButton = new QPushButton("OK", this);
    OKButton->setObjectName("OKButton");
    OKButton->setGeometry(118, 154, 65, 26);
    connectGuarded(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });
    setDefaultButton(OKButton);
}

void TAboutBox::FormCreate() {
    if (TDR* main = Forms().DR)
        PI->setPicture(main->emblem());
}

void TAboutBox::Open() {
    // Shown already: nothing is raised and no window becomes active.
    if (isVisible())
        return;
    bringToFront();
    // Reached only when the box was hidden, so each new showing starts on "OK".
    OKButton->setFocus(Qt::ActiveWindowFocusReason);
}

void TAboutBox::OKButtonClick() {
    // Hiding keeps the instance and its controls, so Open() can show the same box again.
    hide();
}

} // namespace velmar
