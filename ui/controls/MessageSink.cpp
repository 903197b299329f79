// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/controls/MessageSink.h"

#include "core/Errors.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

namespace {

constexpr auto Caption = "Velmar";

void Run(QMessageBox::Icon icon, const QString& text) {
    QMessageBox box(icon, QString::fromUtf8(Caption), text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    // Centred on the screen rather than over whichever window is active.
    box.adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = box.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        box.move(frame.topLeft());
    }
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

namespace velmar_detail {

void ShowExceptionText(const char* utf8What) {
    ShowError(QString::fromUtf8(velmar::ErrorBoxText(utf8What ? utf8What : "")));
}

void ShowUnknownException() {
    ShowExceptionText("Unknown error");
}

} // namespace velmar_detail
