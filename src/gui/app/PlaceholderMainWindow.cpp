#include "gui/app/PlaceholderMainWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QTimer>

#include "core/app/AppPreferences.h"
#include "gui/app/AppClass.h"
#include "gui/app/MainToolbar.h"
#include "gui/app/Menu.h"
#include "gui/app/MenuCommands.h"
#include "gui/app/RecentFilesMgr.h"
#include "gui/store/TallyhouseGlobalsGui.h"

PlaceholderMainWindow::PlaceholderMainWindow(const QString &file, QWidget *parent)
    : WindowMenuWindow(parent) {
    setObjectName(QStringLiteral("wMainWin"));
    // With WA_DeleteOnClose a closed window is deleted, and that also ends its MenuCommands
    // registrations, which are guarded by QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setMenuBar(Menu::instance()->createMenuBar(this));
    m_toolbar = new MainToolbar(this);
    m_toolbar->setObjectName(QStringLiteral("MainToolbar1"));
    addToolBar(Qt::BottomToolBarArea, m_toolbar);
    // Only Open and New act here, matched by object name ignoring case. Other toolbar items do
    // nothing, and nothing runs before the application object exists.
    connect(m_toolbar, &QToolBar::actionTriggered, this, [](QAction *item) {
        if (!App())
            return;
        if (item->objectName().compare(QLatin1String("tbOpen"), Qt::CaseInsensitive) == 0)
            App()->MenuAction_FileOpen();
        else if (item->objectName().compare(QLatin1String("tbNew"), Qt::CaseInsensitive) == 0)
            App()->MenuAction_FileNew();
    });
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("placeholderText"));
    m_label->setAlignment(Qt::AlignCenter);
    setCentralWidget(m_label);
    resize(1000, 700);
    // Registered before the early returns, so wizard and failed-file windows also answer File
    // Close.
    MenuCommands::addHandler(this, this, QStringLiteral("FileClose"), [this] { return FileClose_Action(); });

    if (file.isEmpty()) {
        m_wizardRequested = true;
        setWindowTitle(QStringLiteral("Untitled"));
        m_label->setText(QStringLiteral("wizard requested"));
        return;
    }
    const QFileInfo info(file);
    if (!info.isFile() || !info.isReadable()) {
        if (App())
            App()->hooks().showMessage(
                info.fileName() + QStringLiteral(" is not a compatible Tallyhouse File.\n\nIf this is a "
                                                 "'Teams' file (*.tms), create a new Tallyhouse file and "
                                                 "the select File->Get Tournament Teams.. menu item to "
                                                 "import this file."));
        setWindowTitle(QStringLiteral("Untitled"));
        // Deferred to the event loop, so it runs after the constructor has returned; the close
        // then deletes the window.
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    m_file = info.absoluteFilePath();
    setProperty(TallyhouseGlobals::kPoolFileProperty, m_file);
    m_loaded = true;
    setWindowTitle(info.fileName());
    m_label->setText(info.fileName());
    // Moves the path to the front of the recent-files list, dropping any older entry for it.
    RecentFilesMgr::Add(m_file);
}

bool PlaceholderMainWindow::FileClose_Action() {
    close();
    return true;
}

void PlaceholderMainWindow::closeEvent(QCloseEvent *event) {
    // Only a window with a file updates the last-file preference. The preferences are written in
    // every case, and the close is accepted even if writing fails.
    if (!m_file.isEmpty())
        AppPreferences::setValue(QString::fromLatin1(AppPreferences::kLastFileOpened), m_file);
    QString error;
    if (!AppPreferences::write(&error))
        qWarning("The application preferences could not be written: %s", qPrintable(error));
    event->accept();
}
