// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Shows its one argument in Velmar's message dialog and ends when the user
// closes it. The launcher uses it for the failures a user started from the
// desktop menu would otherwise never see.

#include "ui/controls/MessageSink.h"

#include <QApplication>
#include <QString>

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    QApplication app(argc, argv);
    velmar::ShowMessage(QString::fromLocal8Bit(argv[1]));
    return 0;
}
