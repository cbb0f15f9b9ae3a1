#pragma once

#include <QToolBar>

class QAction;

// The page selector of the preferences panel: nine push buttons, one per page.
class PrefsToolbar : public QToolBar {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PrefsToolbar)

public:
    explicit PrefsToolbar(QWidget *parent = nullptr);

    QAction *item(int position) const;

    QAction *tbTeams() const { return tbTeams_; }
    QAction *tbReports() const { return tbReports_; }

private:
    QAction *tbTeams_;
    QAction *tbReports_;
};
