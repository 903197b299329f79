// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// velmar-bestiar: checks, converts, searches and sorts bestiary files.

#include "bestiar/Tool.h"

#include <QCoreApplication>

#include <string>
#include <vector>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("velmar-bestiar"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VELMAR_VERSION));
    const std::vector<std::string> raw(argv, argv + argc);
    return velmar::bestiar::RunTool(QCoreApplication::arguments(), raw);
}
