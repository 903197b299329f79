/*
 * Builds a QApplication and returns 0 without starting an event loop.
 */
#include "ui/Application.h"

#include <QApplication>

int RunVelmar(int argc, char** argv) {
    QApplication app(argc, argv);
    return 0;
}
