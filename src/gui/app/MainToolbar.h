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

    QAction *tbNew, *tbOpen, *tbSave, *ToolItem2, *tbBrackets, *tbReports, *tbManager, *ToolItem3, *tbTeams,
        *tbWebForm, *tbDatabase, *ToolItem7, *tbPrint, *tbPrefs, *tbFTP;
};
