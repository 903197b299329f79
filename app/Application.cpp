// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/Application.h"

#include "ui/Forms.h"
#include "ui/controls/Fonts.h"

#include <QApplication>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace velmar {

namespace {

int g_signalPipe[2] = {-1, -1};

void onTerminate(int) {
    const char byte = 1;
    [[maybe_unused]] auto written = ::write(g_signalPipe[1], &byte, 1);
}

// SIGTERM and SIGINT end the program as "Konec" does, so a session logout or
// Ctrl+C in a terminal closes the windows in order.
void quitOnTerminate() {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [] {
        char byte;
        [[maybe_unused]] auto got = ::read(g_signalPipe[0], &byte, 1);
        QApplication::quit();
    });
    struct sigaction action {};
    action.sa_handler = onTerminate;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

} // namespace

int RunVelmar(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Velmar");
    QApplication::setDesktopFileName("org.velmar.Velmar");
    QApplication::setQuitOnLastWindowClosed(false);
    InstallFontSubstitutes();
    quitOnTerminate();
    // A save past the file-size limit then fails with an error in the error
    // box instead of killing the program half-way.
    std::signal(SIGXFSZ, SIG_IGN);

    SystemClock clock;
    VelmarForms forms(clock);
    return QApplication::exec();
}

} // namespace velmar
