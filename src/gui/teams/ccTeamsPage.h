#pragma once

#include <QList>
#include <QWidget>

#include "core/model/TeamClass.h"

class PoolDocument;
class Prompter;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QTreeWidget;

// The Teams page of the preferences: the four regions and their semifinal
// pairings, the teams of the selected region (a double-click edits a team or
// renames a region), the "Update Results" option and the First Four setup
// (the play-in games on or off, each extra team's opponent, and whether the
// First Four is drawn on top).
//
// The page works on copies of the teams, the region names and the First Four
// targets; its host calls SavePreferences on OK, which hands them to the pool
// document in one step (entry picks of a removed or moved play-in game
// rewritten). Only "Update Results" is stored at once.
class ccTeamsPage : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ccTeamsPage)

public:
    ccTeamsPage(PoolDocument &document, Prompter &prompter, QWidget *parent = nullptr);

    // A team, region or First Four change waits for SavePreferences.
    bool teamsDidChange() const { return teamsDidChange_; }
    // Applies the page's changes when there are any. Returns true when play-in
    // games were removed or moved while the First Four stays on (the bracket
    // editor then selects no entry).
    bool SavePreferences();
    // The working copy of "First Four Next Team Indexes".
    QString firstFourTargets() const;
    const QList<TeamClass> &teams() const { return teams_; }
    bool updateResults() const;

signals:
    // The First Four was turned on or off by the manager: the scoring panel
    // enables or disables its First Four points.
    void firstFourStateChanged(bool on);

private:
    void CreateLists();
    void CreateMatchups();
    void CreateFirstFourControls();
    void LayOutPage();
    void ConnectHandlers();
    void InitializeWindow();
    void AddTeamsToListBox(int region);
    void EditTeams();
    void RenameRegion();
    void lbEditTeams_Change();
    void AddTeamsToPopup();
    void SetFFOpponentPreference(int row);
    void pmOpponentsForFF_Activated(int row);
    void cbFirstFour_Action(bool on);
    bool proceedWithEntries(const QString &message, const QString &explanation);
    int regionRow() const;
    int teamRow() const;

    PoolDocument &doc_;
    Prompter &prompter_;
    QList<TeamClass> teams_;
    bool startup_ = false;
    bool teamsDidChange_ = false;
    int popupRow_ = 0;

    QListWidget *lbRegion;
    QTreeWidget *lbEditTeams;
    QGroupBox *gbMatchups;
    QLabel *stRegion[4];
    QLabel *stVs[2];
    QCheckBox *cbUpdateScores;
    QCheckBox *cbFirstFour;
    QLabel *stOpponentFF;
    QComboBox *pmOpponentsForFF;
    QCheckBox *cbDisplayFirstFour;
    QLabel *stFirstFour;
};
