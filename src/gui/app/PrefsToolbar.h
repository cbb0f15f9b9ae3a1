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
    QAction *tbScoring() const { return tbScoring_; }
    QAction *tbAppearance() const { return tbAppearance_; }
    QAction *tbFieldNames() const { return tbFieldNames_; }
    QAction *tbPayouts() const { return tbPayouts_; }
    QAction *tbReports() const { return tbReports_; }
    QAction *tbPrinting() const { return tbPrinting_; }
    QAction *tbEmail() const { return tbEmail_; }
    QAction *tbInternet() const { return tbInternet_; }

private:
    QAction *tbTeams_;
    QAction *tbScoring_;
    QAction *tbAppearance_;
    QAction *tbFieldNames_;
    QAction *tbPayouts_;
    QAction *tbReports_;
    QAction *tbPrinting_;
    QAction *tbEmail_;
    QAction *tbInternet_;
};
