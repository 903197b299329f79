// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/TFilenam.h"

#include "core/Errors.h"
#include "ui/Forms.h"
#include "ui/Messages.h"
#include "ui/TDR.h"
#include "ui/controls/Codec.h"
#include "ui/controls/Fonts.h"
#include "ui/controls/Label.h"
#include "ui/controls/MessageSink.h"

#include <QLineEdit>
#include <QPushButton>

#include <cerrno>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The longest file name, in bytes, that the usual Linux file systems allow.
constexpr std::size_t MaxFileNameBytes = 255;

// The content of a fresh bestiary file: one line holding a single space.
constexpr std::string_view FreshFileBytes = " \r\n";

enum class CreateResult { Created, Exists, TooLong };

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Makes the new directory entry durable; a file system that cannot sync
// directories is not an error.
void SyncWorkingDirectory() {
    const int dir = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return;
    ::fsync(dir);
    ::close(dir);
}

// Creates the file only if no entry of that name exists (a dangling link
// included), so that nothing is ever replaced, not even a file that appears
// between the check and the creation. On a failure after the creation the
// new file is removed again, provided the name still refers to it.
CreateResult CreateExclusive(const std::string& name, std::string_view bytes) {
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == EEXIST)
            return CreateResult::Exists;
        if (errno == ENAMETOOLONG)
            return CreateResult::TooLong;
        throw velmar::FileCreateError(name);
    }
    struct stat created {};
    bool ok = ::fstat(fd, &created) == 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0;
    if (::close(fd) != 0)
        ok = false;
    if (!ok) {
        struct stat now {};
        if (::lstat(name.c_str(), &now) == 0 && now.st_dev == created.st_dev &&
            now.st_ino == created.st_ino)
            ::unlink(name.c_str());
        throw velmar::FileCreateError(name);
    }
    SyncWorkingDirectory();
    return CreateResult::Created;
}

// The reason a typed name cannot name a new file of the working directory,
// or an empty text when it can. The name is checked as typed, before ".bst"
// is added.
QString RefusalOf(const QString& typed, const std::string& nativeName) {
    for (const char32_t code : typed.toUcs4()) {
        if (code == U'/')
            return Messages::FileNameHasSlash();
        if (QChar::category(code) == QChar::Other_Control)
            return Messages::FileNameHasControl(code);
    }
    // A name beginning with a dot ("." and ".." among them) would make a
    // hidden file, which the main window never lists.
    if (typed.startsWith(QLatin1Char('.')))
        return Messages::FileNameStartsWithDot();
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
        return Messages::FileNameHasUnusable(U'\uFFFD');
    }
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

    Label1->setBuddy(Fn);
    Fn->setAccessibleName(Names::FieldName(Label1->text()));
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
        ShowMessage(Messages::FileNeedsName());
        return;
    }
    const std::string name = FileNameFromUi(typed + QStringLiteral(".bst"));
    if (const QString refusal = RefusalOf(typed, name); !refusal.isEmpty()) {
        ShowMessage(refusal);
        return;
    }
    switch (CreateExclusive(name, FreshFileBytes)) {
    case CreateResult::Created:
        break;
    case CreateResult::Exists:
        ShowMessage(Messages::FileExists());
        return;
    case CreateResult::TooLong:
        ShowMessage(Messages::FileNameTooLong());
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
