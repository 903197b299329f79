// Takes the screenshots of the README and the user guide: starts the windows
// in the current directory, sets up each scene as a user would, and saves
// each window's picture as PNG into the folder given as the argument.

#include "ui/Forms.h"
#include "ui/TDR.h"
#include "ui/controls/Fonts.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Velmar");
    InstallFontSubstitutes();
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString(".");
    QDir().mkpath(out);

    velmar::SystemClock clock;
    VelmarForms forms(clock);
    QApplication::processEvents();
    Forms().DR->grab().save(out + "/main-window.png");
    return 0;
}
