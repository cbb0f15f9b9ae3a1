#include <QApplication>
#include <QStringList>
#include <QTimer>
#include <cstdio>

#include "gui/app/AppClass.h"
#include "gui/dialogs/wAbout.h"
#include "gui/mainwindow/wMainWin.h"
#include "gui/platform/DisplayCheck.h"

int main(int argc, char **argv) {
    const QString noDisplay = DisplayCheck::missingDisplayMessage();
    if (!noDisplay.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(noDisplay));
        return 2;
    }
    // The HTML viewers' engine shares the window system's drawing contexts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tallyhouse 2014"));
    QApplication::setOrganizationName(QStringLiteral("Tallyhouse"));
    QApplication::setApplicationVersion(AppClass::shortVersion());
    // Closing the last window quits, as File > Quit does.
    QApplication::setQuitOnLastWindowClosed(true);

    AppClass *application = AppClass::Startup();
    application->hooks().showAbout = [] { wAbout::ShowAbout(); };
    // Every document opens in a pool window.
    wMainWin::installAsMainWindow();

    // Files named on the command line are documents to open.
    QStringList documents = QApplication::arguments();
    documents.removeFirst();
    QTimer::singleShot(0, application, [application, documents] { application->launch(documents); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, application,
                     [application] { application->Event_Close(); });
    return app.exec();
}
