/*
 * Builds the Teams preference page over working copies of the document's teams, region names and
 * First Four targets; the targets are kept as the text of the hidden stFirstFour label. Choosing a
 * region row fills the team tree; double-clicks open wEditTeam or wRegion through
 * TeamEditors::showHook and copy accepted values back. In the First Four row, a selected team
 * enables the opponent popup, whose choice is written into the targets text. Edits set
 * teamsDidChange_, and SavePreferences hands everything to the document as one TeamsChange.
 * startup_ keeps cbFirstFour_Action from selecting, asking or emitting while InitializeWindow
 * loads.
 */
#include "gui/teams/ccTeamsPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/model/ModelGlobals.h"
#include "core/model/PoolSettings.h"
#include "core/platform/Prompter.h"
#include "core/pool/PoolDocument.h"
#include "core/store/FileClass.h"
#include "core/teams/TeamsLayout.h"
#include "gui/teams/TeamEditors.h"

namespace {
// Caption of the fifth region-list row, which is present only while the First Four is on.
const QString kFirstFourRowText = QStringLiteral("First Four");

// The smaller text of the matchups and of Update Results.
QFont smallerFont(QFont font) {
    font.setPointSizeF(font.pointSizeF() * 0.85);
    return font;
}
} // namespace

ccTeamsPage::ccTeamsPage(PoolDocument &document, Prompter &prompter, QWidget *parent)
    : QWidget(parent), doc_(document), prompter_(prompter), teams_(document.teams()) {
    setObjectName(QStringLiteral("ccTeamsPage"));
    // Pads the copy to at least 69 teams, indexes 0 to 68, so lookups by id and the popup's
    // indexes 1 to 64 stay in range; e.g. a document with 64 teams gets 5 defaults.
    while (teams_.size() <= 68)
        teams_.append(TeamClass());

    // Widgets exist before LayOutPage places them. Handlers are connected before InitializeWindow,
    // so its setChecked on cbFirstFour runs cbFirstFour_Action and adds the First Four row.
    CreateLists();
    CreateMatchups();
    CreateFirstFourControls();
    LayOutPage();
    ConnectHandlers();
    InitializeWindow();
}

// The regions and the teams of the selected region.
void ccTeamsPage::CreateLists() {
    lbRegion = new QListWidget(this);
    lbRegion->setObjectName(QStringLiteral("lbRegion"));
    lbRegion->setMinimumSize(239, 120);
    lbRegion->setSelectionMode(QAbstractItemView::SingleSelection);
    lbEditTeams = new QTreeWidget(this);
    lbEditTeams->setObjectName(QStringLiteral("lbEditTeams"));
    lbEditTeams->setHeaderLabels(
        {QStringLiteral("Seed"), QStringLiteral("Team"), QStringLiteral("Rec"), QStringLiteral("Abbr")});
    lbEditTeams->headerItem()->setTextAlignment(2, Qt::AlignCenter);
    lbEditTeams->setRootIsDecorated(false);
    lbEditTeams->setSelectionMode(QAbstractItemView::SingleSelection);
    lbEditTeams->setMinimumSize(381, 314);
    lbEditTeams->setColumnWidth(0, 40);
    lbEditTeams->setColumnWidth(1, 150);
    lbEditTeams->setColumnWidth(2, 70);
}

// The four regions' names, as they meet in the semifinals.
void ccTeamsPage::CreateMatchups() {
    gbMatchups = new QGroupBox(QStringLiteral("Matchups"), this);
    gbMatchups->setObjectName(QStringLiteral("gbMatchups"));
    auto *matchups = new QGridLayout(gbMatchups);
    const QFont small = smallerFont(font());
    for (int i = 0; i < 4; ++i) {
        stRegion[i] = new QLabel(gbMatchups);
        stRegion[i]->setObjectName(QStringLiteral("stRegion%1").arg(i));
        stRegion[i]->setFont(small);
        stRegion[i]->setMinimumWidth(90);
        // Region i sits at row i/2, column (i%2)*2: regions 0 and 1 share the first row and 2 and
        // 3 the second, with a "vs." label between each pair.
        matchups->addWidget(stRegion[i], i / 2, (i % 2) * 2);
    }
    for (int i = 0; i < 2; ++i) {
        stVs[i] = new QLabel(QStringLiteral("vs."), gbMatchups);
        stVs[i]->setObjectName(QStringLiteral("stVs%1").arg(i));
        stVs[i]->setFont(small);
        stVs[i]->setAlignment(Qt::AlignCenter);
        matchups->addWidget(stVs[i], i, 1);
    }
}

// Update Results, and the First Four's box, opponent popup and placement box.
void ccTeamsPage::CreateFirstFourControls() {
    const QFont small = smallerFont(font());
    cbUpdateScores = new QCheckBox(QStringLiteral("Update Results"), this);
    cbUpdateScores->setObjectName(QStringLiteral("cbUpdateScores"));
    cbUpdateScores->setFont(small);
    cbFirstFour = new QCheckBox(QStringLiteral("Use First Four"), this);
    cbFirstFour->setObjectName(QStringLiteral("cbFirstFour"));
    stOpponentFF = new QLabel(QStringLiteral("Opponent"), this);
    stOpponentFF->setObjectName(QStringLiteral("stOpponentFF"));
    stOpponentFF->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The opponent controls start disabled until lbEditTeams_Change enables them.
    stOpponentFF->setEnabled(false);
    pmOpponentsForFF = new QComboBox(this);
    pmOpponentsForFF->setObjectName(QStringLiteral("pmOpponentsForFF"));
    pmOpponentsForFF->setMinimumWidth(162);
    pmOpponentsForFF->setEnabled(false);
    cbDisplayFirstFour = new QCheckBox(QString::fromUtf8(PoolSettings::displayFirstFourOnTop.caption), this);
    cbDisplayFirstFour->setObjectName(QStringLiteral("cbDisplayFirstFour"));
    cbDisplayFirstFour->setChecked(true);
    // Enabled only while the First Four is on, by cbFirstFour_Action.
    cbDisplayFirstFour->setEnabled(false);
    stFirstFour = new QLabel(this);
    stFirstFour->setObjectName(QStringLiteral("stFirstFour"));
    // Never shown: its text is the working First Four targets string that the popup edits and
    // SavePreferences saves.
    stFirstFour->hide();
}

void ccTeamsPage::LayOutPage() {
    auto *opponent = new QHBoxLayout;
    opponent->addWidget(stOpponentFF);
    opponent->addWidget(pmOpponentsForFF, 1);
    auto *left = new QVBoxLayout;
    left->addWidget(lbRegion);
    left->addWidget(cbFirstFour);
    left->addLayout(opponent);
    left->addWidget(cbDisplayFirstFour);
    left->addStretch();
    left->addWidget(gbMatchups);
    auto *right = new QVBoxLayout;
    right->addWidget(lbEditTeams, 1);
    right->addWidget(cbUpdateScores, 0, Qt::AlignRight);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(right, 1);
}

void ccTeamsPage::ConnectHandlers() {
    connect(lbRegion, &QListWidget::currentRowChanged, this, [this](int row) { AddTeamsToListBox(row); });
    connect(lbRegion, &QListWidget::itemDoubleClicked, this, [this] { RenameRegion(); });
    connect(lbEditTeams, &QTreeWidget::itemSelectionChanged, this, &ccTeamsPage::lbEditTeams_Change);
    connect(lbEditTeams, &QTreeWidget::itemDoubleClicked, this, [this] { EditTeams(); });
    // The only setting written at once rather than held for SavePreferences.
    connect(cbUpdateScores, &QCheckBox::toggled, this, [this](bool on) {
        doc_.changeSettings([on](FileClass &s) { PoolSettings::updateTheResults.set(s, on); });
    });
    connect(cbFirstFour, &QCheckBox::toggled, this, &ccTeamsPage::cbFirstFour_Action);
    // activated fires only on a user's choice, so the setCurrentIndex calls in AddTeamsToPopup and
    // after a refused prompt do not come back here.
    connect(pmOpponentsForFF, &QComboBox::activated, this, &ccTeamsPage::pmOpponentsForFF_Activated);
    connect(cbDisplayFirstFour, &QCheckBox::toggled, this, [this] { teamsDidChange_ = true; });
}

void ccTeamsPage::InitializeWindow() {
    // regions.value(i) gives an empty name when the document has fewer than four.
    const QStringList regions = doc_.regionNames();
    lbRegion->clear();
    for (int i = 0; i < 4; ++i) {
        stRegion[i]->setText(regions.value(i));
        lbRegion->addItem(regions.value(i));
    }
    lbRegion->setCurrentRow(-1);
    {
        // Blocked so that loading the stored value does not write it straight back through
        // changeSettings.
        const QSignalBlocker loading(cbUpdateScores);
        cbUpdateScores->setChecked(PoolSettings::updateTheResults.get(doc_.store()));
    }
    // Cleared first; if the First Four is on, cbFirstFour_Action replaces it with the stored
    // targets.
    stFirstFour->setText(TeamsLayout::kNoTargets);
    // The box starts unchecked, so cbFirstFour_Action runs only when the First Four is on. With
    // startup_ set, it adds the row without selecting it or emitting firstFourStateChanged.
    startup_ = true;
    cbFirstFour->setChecked(TallyhouseGlobals::UsingFirstFour(doc_.store()));
    cbDisplayFirstFour->setChecked(PoolSettings::displayFirstFourOnTop.get(doc_.store()));
    startup_ = false;
    teamsDidChange_ = false;
}

int ccTeamsPage::regionRow() const {
    return lbRegion->currentRow();
}

int ccTeamsPage::teamRow() const {
    const QList<QTreeWidgetItem *> selected = lbEditTeams->selectedItems();
    return selected.isEmpty() ? -1 : lbEditTeams->indexOfTopLevelItem(selected.first());
}

QString ccTeamsPage::firstFourTargets() const {
    return stFirstFour->text();
}

bool ccTeamsPage::updateResults() const {
    return cbUpdateScores->isChecked();
}

void ccTeamsPage::AddTeamsToListBox(int region) {
    lbEditTeams->clear();
    for (const int id : TeamsLayout::teamIdsOfRegion(region)) {
        const TeamClass &team = teams_.at(id);
        auto *item =
            new QTreeWidgetItem(QStringList{QString::number(team.seed), team.name, team.record, team.abbr});
        item->setTextAlignment(2, Qt::AlignCenter);
        lbEditTeams->addTopLevelItem(item);
    }
    // The tree's selection was cleared, so the opponent controls are re-evaluated.
    lbEditTeams_Change();
}

void ccTeamsPage::EditTeams() {
    // Negative when no region or no team is selected.
    const int id = TeamsLayout::teamIdFor(regionRow(), teamRow());
    if (id < 0)
        return;
    // Kept so the same row can be selected again after the tree is rebuilt.
    const int row = teamRow();
    TeamClass &team = teams_[id];
    wEditTeam editor(window());
    editor.efSeed()->setText(QString::number(team.seed));
    editor.efTeam()->setText(team.name);
    editor.efAbbr()->setText(team.abbr);
    const TeamsLayout::Record record = TeamsLayout::splitRecord(team.record);
    editor.efRecordW()->setText(record.wins);
    editor.efRecordL()->setText(record.losses);
    // Any result but Accepted leaves the team untouched and the page unchanged.
    if (TeamEditors::showHook()(editor) != QDialog::Accepted)
        return;
    team.seed = TeamsLayout::seedFromText(editor.efSeed()->text());
    team.name = editor.efTeam()->text();
    team.abbr = editor.efAbbr()->text();
    team.record = TeamsLayout::joinRecord(editor.efRecordW()->text(), editor.efRecordL()->text());
    // Rebuilt so the edited values show. Reselecting the row runs lbEditTeams_Change, which in the
    // First Four row also re-records the opponent.
    AddTeamsToListBox(regionRow());
    if (QTreeWidgetItem *item = lbEditTeams->topLevelItem(row))
        item->setSelected(true);
    teamsDidChange_ = true;
}

void ccTeamsPage::RenameRegion() {
    const int row = regionRow();
    // The "First Four" row names no region.
    if (row < 0 || row >= TeamsLayout::kRegions)
        return;
    wRegion editor(window());
    editor.efRegion()->setText(lbRegion->item(row)->text());
    if (TeamEditors::showHook()(editor) != QDialog::Accepted)
        return;
    // Both the list row and the matchup label change; SavePreferences reads the names from the
    // labels.
    lbRegion->item(row)->setText(editor.efRegion()->text());
    stRegion[row]->setText(editor.efRegion()->text());
    teamsDidChange_ = true;
}

void ccTeamsPage::lbEditTeams_Change() {
    const bool on = regionRow() == TeamsLayout::kFirstFourRow && cbFirstFour->isChecked() && teamRow() >= 0;
    stOpponentFF->setEnabled(on);
    pmOpponentsForFF->setEnabled(on);
    if (on)
        AddTeamsToPopup();
}

void ccTeamsPage::AddTeamsToPopup() {
    pmOpponentsForFF->clear();
    for (int i = 0; i < 4; ++i) {
        // Each region adds a header row with empty data, then its 16 teams with their index as
        // data. So team t sits at popup row t + (t-1)/16, e.g. team 17 at row 18.
        pmOpponentsForFF->addItem(QStringLiteral("---- ") + stRegion[i]->text() + QStringLiteral(" ----"),
                                  QString());
        for (int t = 16 * i + 1; t <= 16 * i + 16; ++t) {
            const TeamClass &team = teams_.at(t);
            pmOpponentsForFF->addItem(team.name + QStringLiteral(" (#") + QString::number(team.seed) + u')',
                                      QString::number(t));
        }
    }
    // targetOf reads the selected team's target from the working targets text, and
    // popupRowForTarget turns it into a popup row.
    popupRow_ = TeamsLayout::popupRowForTarget(TeamsLayout::targetOf(stFirstFour->text(), teamRow()));
    pmOpponentsForFF->setCurrentIndex(popupRow_);
    // Selecting a First Four team records its opponent again and counts as a change.
    SetFFOpponentPreference(popupRow_);
}

void ccTeamsPage::SetFFOpponentPreference(int row) {
    const int r = teamRow();
    if (r < 0 || row < 0)
        return;
    // A target of zero or below is stored as an empty string in the team's slot.
    const int target = TeamsLayout::targetForPopupRow(row);
    stFirstFour->setText(
        TeamsLayout::withTarget(stFirstFour->text(), r, target > 0 ? QString::number(target) : QString()));
    popupRow_ = row;
    teamsDidChange_ = true;
}

// A First Four change rewrites the picks of every entry on OK: with entries
// in the pool it is asked first. True to go on.
bool ccTeamsPage::proceedWithEntries(const QString &message, const QString &explanation) {
    // With zero or one entry, nothing is asked.
    if (doc_.entries().size() < 2)
        return true;
    PromptRequest request;
    request.icon = PromptRequest::Icon::Caution;
    request.message = message;
    request.explanation = explanation;
    request.actionCaption = QStringLiteral("Proceed");
    request.cancelCaption = QStringLiteral("Cancel");
    // True only when the manager picks Proceed.
    return prompter_.ask(request) == Prompter::kAction;
}

// A new opponent rewrites the picks of every entry on OK: asked first when
// the pool holds entries.
void ccTeamsPage::pmOpponentsForFF_Activated(int row) {
    // Picking the row already recorded asks nothing and changes nothing.
    if (row == popupRow_)
        return;
    if (!proceedWithEntries(
            QStringLiteral("The picks of this First Four game will be changed in ALL entries"),
            QStringLiteral("Every pick of this team becomes a pick of the team it played, and the "
                           "picks of its play-in game are cleared when you press OK."))) {
        // Refused: the popup shows the previous row again.
        pmOpponentsForFF->setCurrentIndex(popupRow_);
        return;
    }
    SetFFOpponentPreference(row);
}

void ccTeamsPage::cbFirstFour_Action(bool on) {
    if (on) {
        lbRegion->addItem(kFirstFourRowText);
        // Loads the stored targets, not a working copy, each time the First Four is turned on.
        stFirstFour->setText(PoolSettings::firstFourNextTeamIndexes.get(doc_.store()));
        // While loading, the new row is not selected and no signal is sent.
        if (!startup_) {
            lbRegion->setCurrentRow(lbRegion->count() - 1);
            emit firstFourStateChanged(true);
        }
        cbDisplayFirstFour->setEnabled(true);
        teamsDidChange_ = true;
        return;
    }
    if (!startup_) {
        if (!proceedWithEntries(
                QStringLiteral("The First Four games will be removed from ALL entries"),
                QStringLiteral("This change is permanent so be sure this is really what you want to do."))) {
            // Refused: the box is checked again with its signals blocked, so this handler does not
            // run a second time and the First Four row stays.
            const QSignalBlocker block(cbFirstFour);
            cbFirstFour->setChecked(true);
        } else {
            stFirstFour->setText(TeamsLayout::kNoTargets);
            // Removes the fifth row if present; when it was the selected one, no row stays
            // selected.
            if (lbRegion->count() > TeamsLayout::kRegions) {
                const bool wasSelected = lbRegion->currentRow() == TeamsLayout::kFirstFourRow;
                delete lbRegion->takeItem(TeamsLayout::kFirstFourRow);
                if (wasSelected)
                    lbRegion->setCurrentRow(-1);
            }
            lbEditTeams_Change();
        }
        // Emits the final state: false after Proceed, true after a refusal.
        emit firstFourStateChanged(cbFirstFour->isChecked());
    }
    cbDisplayFirstFour->setEnabled(cbFirstFour->isChecked());
    // Set on both paths, the refusal included.
    teamsDidChange_ = true;
}

bool ccTeamsPage::SavePreferences() {
    // Nothing edited: the document is left alone and false is returned.
    if (!teamsDidChange_)
        return false;
    PoolDocument::TeamsChange change;
    change.teams = teams_;
    change.regionNames = doc_.regionNames();
    // Padded to at least five names; the first four come from the matchup labels, any others from
    // the document.
    while (change.regionNames.size() < 5)
        change.regionNames.append(QString());
    for (int i = 0; i < 4; ++i)
        change.regionNames[i] = stRegion[i]->text();
    change.firstFour = stFirstFour->text();
    change.firstFourOn = cbFirstFour->isChecked();
    change.displayFirstFourOnTop = cbDisplayFirstFour->isChecked();
    // Cleared after applying, so a second call does nothing until the page is edited again.
    const bool moved = doc_.ApplyTeamsChange(change);
    teamsDidChange_ = false;
    return moved;
}
