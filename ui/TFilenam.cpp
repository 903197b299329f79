// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/TFilenam.h"

#include "bestiary/FileStore.h"
#include "ui/Forms.h"
#include "ui/Messages.h"
#include "ui/TDR.h"
#include "ui/controls/Codec.h"
#include "ui/controls/Fonts.h"
#include "ui/controls/Label.h"
#include "ui/controls/MessageSink.h"

#include <QLineEdit>
#include <QPushButton>

#include <string>

namespace velmar {

namespace {

// The reason a typed name cannot name a new file of the working directory,
// or an empty text when it can. The name is checked as typed, before ".bst"
// is added.
QString RefusalOf(const QString& typed, const std::string& nativeName) {
    // A TooLong answer is not reported at once: the character checks below run first, so a name
    // that is both too long and unusable is refused for its character.
    switch (CheckNewFileName(FileNameFromUi(typed), nativeName)) {
    case NameRefusal::SlashOrControl:
        // One result covers two causes. The first control character wins even after a slash, so
        // "a/b" followed by a tab reports the tab; with none found, the slash is the cause.
        for (const char32_t code : typed.toUcs4())
            if (code != U'/' && QChar::category(code) == QChar::Other_Control)
                return Messages::FileNameHasControl(code);
        return Messages::FileNameHasSlash();
    case NameRefusal::LeadingDot:
        return Messages::FileNameStartsWithDot();
    case NameRefusal::TooLong:
    case NameRefusal::None:
        break;
    }
    // The native name must convert back to exactly what was typed plus the suffix; otherwise the
    // file would appear under a different name.
    if (FileNameToUi(nativeName) != typed + QStringLiteral(".bst")) {
        // The first character that does not come back as itself is named; a
        // lone surrogate by its code unit.
        for (QChar ch : typed)
            if (ch.isSurrogate() && !FileNameToUi(FileNameFromUi(QString(ch))).contains(ch))
                return Messages::FileNameHasUnusable(ch.unicode());
        for (const char32_t code : typed.toUcs4()) {
            const QString one = QString::fromUcs4(&code, 1);
            if (FileNameToUi(FileNameFromUi(one)) != one)
                return Messages::FileNameHasUnusable(code);
        }
        // Each character survived alone but the whole name did not, so no single one can be
        // blamed.
        return Messages::FileNameHasUnusable(U'\uFFFD');
    }
    // Counts bytes, not characters, and includes the four of ".bst".
    if (nativeName.size() > MaxFileNameBytes)
        return Messages::FileNameTooLong();
    return {};
}

} // namespace

TFilenam::TFilenam() : Form(nullptr, Frame::Dialog) {
    setObjectName("Filenam");
    setWindowTitle(QString::fromUtf8("Nový"));
    setFont(WindowFont(11));
    setClientSize(162, 106);

    Label1 = AddCaption(this, "Label1", QString::fromUtf8("Název nového souboru:"), 8, 8);

    Fn = new QLineEdit(this);
    placeField(Fn, "Fn", {16, 40, 129, 21}, Label1);

    OK = addDialogButton("OK", QStringLiteral("OK"), {16, 72, 62, 25});
    connectGuarded(OK, &QPushButton::clicked, this, [this] { OKClick(); });

    Storno = addDialogButton("Storno", QStringLiteral("Storno"), {83, 72, 62, 25});
    connectGuarded(Storno, &QPushButton::clicked, this, [this] { StornoClick(); });

    setTabOrder(Fn, OK);
    setTabOrder(OK, Storno);
    setDefaultButton(OK);
}

void TFilenam::FormCreate() {}

// Leaves Fn as it is; "OK" on success and "Storno" empty it when they hide the window.
void TFilenam::Open() {
    bringToFront();
}

// Every refusal returns with the window open and the typed text kept, so the user can correct it.
void TFilenam::OKClick() {
    const QString typed = Fn->text();
    if (typed.isEmpty()) {
        ShowMessage(Messages::FileNeedsName());
        return;
    }
    // The suffix is added unconditionally: "orki" becomes "orki.bst", and "orki.bst" becomes
    // "orki.bst.bst".
    const std::string name = FileNameFromUi(typed + QStringLiteral(".bst"));
    if (const QString refusal = RefusalOf(typed, name); !refusal.isEmpty()) {
        ShowMessage(refusal);
        return;
    }
    // An existing file is reported by the creation itself; RefusalOf has no answer for that case.
    switch (CreateFreshBestiary(name)) {
    case CreateResult::Created:
        break;
    case CreateResult::Exists:
        ShowMessage(Messages::FileExists());
        return;
    case CreateResult::TooLong:
        ShowMessage(Messages::FileNameTooLong());
        return;
    }
    // Clearing and hiding come before the refresh, so an error thrown there does not leave the
    // dialog open with the name of a file already created. The refresh loads the first listed
    // file, which need not be the new one.
    Fn->clear();
    hide();
    if (TDR* main = Forms().DR)
        main->FormCreate();
}

void TFilenam::StornoClick() {
    Fn->clear();
    hide();
}

} // namespace velmar
