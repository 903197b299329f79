// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Where the program's messages and errors go, and the guard that every event
// handler runs in.
//
// The default sink shows the message dialog (caption "Velmar", no icon, one
// "OK" that Enter and Escape press) and the error box (caption "Velmar",
// stop icon, "OK"), both modal and centred on the screen. Tests install a
// sink of their own that records instead of blocking; SetMessageSink(nullptr)
// brings the dialogs back.
//
// Guard runs a handler and turns any exception that leaves it into the error
// box; whatever the handler changed before the throw stays changed and the
// program goes on. Qt does not allow exceptions through its event dispatch,
// so every handler is connected through connectGuarded:
//   connectGuarded(button, &QPushButton::clicked, this, [this] { Button1Click(); });
//   // a ConvertError("3x") inside shows "'3x' is not a valid integer value."
//   // in the error box; a DamagedFileError shows its Czech message in the
//   // message dialog

#include <QObject>
#include <QString>

#include <exception>
#include <type_traits>
#include <utility>

namespace velmar {

class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void message(const QString& text) = 0;
    virtual void error(const QString& text) = 0;
};

// The caller keeps the sink alive while it is installed; nullptr restores the dialogs.
void SetMessageSink(MessageSink* sink);
MessageSink* CurrentMessageSink();

void ShowMessage(const QString& text);
// Shows the text as it stands; Guard adds the full stop.
void ShowError(const QString& text);

namespace detail {
// The program's own wording of the error (see ui/Messages.h) when it has one,
// otherwise the error's English text in the error box.
void ShowException(const std::exception& error);
void ShowExceptionText(const char* utf8What);
void ShowUnknownException();
} // namespace detail

template <class F> void Guard(F&& handler) {
    try {
        std::forward<F>(handler)();
    } catch (const std::exception& e) {
        detail::ShowException(e);
    } catch (...) {
        detail::ShowUnknownException();
    }
}

// Connects a signal to a guarded handler. The handler takes either the
// signal's arguments or none.
template <class Sender, class Signal, class F>
QMetaObject::Connection connectGuarded(const Sender* sender, Signal signal, const QObject* context,
                                       F&& handler) {
    return QObject::connect(
        sender, signal, context, [fn = std::forward<F>(handler)](auto&&... args) mutable -> void {
            Guard([&] {
                if constexpr (std::is_invocable_v<decltype(fn)&, decltype(args)...>)
                    fn(std::forward<decltype(args)>(args)...);
                else
                    fn();
            });
        });
}

} // namespace velmar
