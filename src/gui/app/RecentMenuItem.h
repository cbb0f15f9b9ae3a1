#pragma once

#include <QAction>

// An entry of File > Open Recent bound to one pool file. Choosing it brings
// forward the main window that holds the file, or opens the file as if the
// desktop had asked; at each enabling pass an entry whose file is gone removes
// itself.
class RecentMenuItem : public QAction {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RecentMenuItem)

public:
    // With a file: the entry shows the file's name and is inserted at the top
    // of Open Recent (AtTop) or appended. Without one it has no place anywhere.
    RecentMenuItem(const QString &File, bool AtTop);

    const QString &File() const { return m_file; }

private:
    void Event_Action();
    void Event_EnableMenu();

    QString m_file;
};
