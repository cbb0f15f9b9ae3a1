#pragma once

#include <QToolBar>

class QAction;

// The main window's toolbar: fifteen items in a fixed order (the Save button
// is the item at position 2). A click raises actionTriggered with the item;
// the window decides by the item's name.
class MainToolbar : public QToolBar {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainToolbar)

public:
    explicit MainToolbar(QWidget *parent = nullptr);

    // The item at position (counting from 0), or nullptr.
    QAction *item(int position) const;

    QAction *tbNew() const { return tbNew_; }
    QAction *tbOpen() const { return tbOpen_; }
    QAction *tbSave() const { return tbSave_; }
    QAction *tbBrackets() const { return tbBrackets_; }
    QAction *tbReports() const { return tbReports_; }
    QAction *tbManager() const { return tbManager_; }
    QAction *tbTeams() const { return tbTeams_; }
    QAction *tbWebForm() const { return tbWebForm_; }
    QAction *tbFTP() const { return tbFTP_; }

private:
    QAction *tbNew_;
    QAction *tbOpen_;
    QAction *tbSave_;
    QAction *tbBrackets_;
    QAction *tbReports_;
    QAction *tbManager_;
    QAction *tbTeams_;
    QAction *tbWebForm_;
    QAction *tbFTP_;
};
