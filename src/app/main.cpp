/*
 * Starts the application with one empty main window. When no display is available, it prints the
 * reason to standard error and exits with code 2 before any Qt application object exists.
 */
#include <QApplication>
#include <QMainWindow>
#include <cstdio>

#include "platform/DisplayCheck.h"

int main(int argc, char **argv)
{
    const QString noDisplay = DisplayCheck::missingDisplayMessage();
    if (!noDisplay.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(noDisplay));
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tallyhouse 2014"));
    QApplication::setOrganizationName(QStringLiteral("Tallyhouse"));
    QMainWindow window;
    window.setObjectName(QStringLiteral("wMainWin"));
    window.setWindowTitle(QStringLiteral("Untitled"));
    window.resize(1000, 700);
    window.show();
    return app.exec();
}
