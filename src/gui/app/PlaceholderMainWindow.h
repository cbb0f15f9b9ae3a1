#pragma once

#include "gui/app/WindowMenuWindow.h"

class MainToolbar;
class QLabel;

// Stands in for the main window until it exists: a document window over the
// shared menu bar and the main toolbar that shows its pool file's name, or
// notes that the new-pool wizard was asked for. It keeps the main window's
// duties towards the shell: a file that loads goes to the recent-files list,
// and closing stores the file under "Last File Opened 2014" and writes the
// application preferences.
class PlaceholderMainWindow : public WindowMenuWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PlaceholderMainWindow)

public:
    // With an empty file: a window without a pool file (the wizard case).
    explicit PlaceholderMainWindow(const QString &file, QWidget *parent = nullptr);

    QString documentPath() const { return m_file; }
    bool wizardRequested() const { return m_wizardRequested; }
    bool loaded() const { return m_loaded; }
    MainToolbar *toolbar() const { return m_toolbar; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    bool FileClose_Action();

    QString m_file;
    bool m_wizardRequested = false;
    bool m_loaded = false;
    MainToolbar *m_toolbar = nullptr;
    QLabel *m_label = nullptr;
};
