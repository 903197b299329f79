// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/controls/MessageSink.h"

#include "core/Errors.h"
#include "ui/Messages.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

namespace velmar {

namespace {

constexpr auto Caption = "Velmar";

// Centred on the screen rather than over whichever window is active, once
// the box has its final size, which it takes only as it is shown.
class CentredBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
};

void Run(QMessageBox::Icon icon, const QString& text) {
    CentredBox box(icon, QString::fromUtf8(Caption), text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    // Some desktops put a tick on an "OK" button; this one carries its caption only.
    if (QAbstractButton* ok = box.button(QMessageBox::Ok))
        ok->setIcon(QIcon());
    box.exec();
}

class DialogSink : public MessageSink {
public:
    void message(const QString& text) override { Run(QMessageBox::NoIcon, text); }
    void error(const QString& text) override { Run(QMessageBox::Critical, text); }
};

DialogSink& DefaultSink() {
    static DialogSink sink;
    return sink;
}

MessageSink* g_sink = nullptr;

} // namespace

void SetMessageSink(MessageSink* sink) {
    g_sink = sink;
}

MessageSink* CurrentMessageSink() {
    return g_sink ? g_sink : &DefaultSink();
}

void ShowMessage(const QString& text) {
    CurrentMessageSink()->message(text);
}

void ShowError(const QString& text) {
    CurrentMessageSink()->error(text);
}

namespace detail {

void ShowException(const std::exception& error) {
    if (const auto said = OwnText(error)) {
        if (said->box == Box::Error)
            ShowError(said->text);
        else
            ShowMessage(said->text);
        return;
    }
    ShowExceptionText(error.what());
}

void ShowExceptionText(const char* utf8What) {
    ShowError(QString::fromUtf8(ErrorBoxText(utf8What ? utf8What : "")));
}

void ShowUnknownException() {
    ShowExceptionText("Unknown error");
}

} // namespace detail

} // namespace velmar
