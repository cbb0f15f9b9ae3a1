/*
 * Builds and runs the scoring panel: a grid of four columns of per-round number fields, each
 * column switched on by the check box above it, and a tiebreaker group of four radio buttons with
 * a first-place box. Initialize loads a ScoringPrefs from the pool's store and pushes each switch
 * through columnChanged. columnChanged refills that column's fields from the loaded tables and
 * writes the switch to the pool at once through rememberSettings. ApplyScoringChanges later reads
 * every field back into the tables, settles the first-place box against the chosen rule and hands
 * a copy of the prefs to the pool's changeSettings. Until Initialize sets pool_, columnChanged
 * only updates the fields and ApplyScoringChanges does nothing.
 */
#include "gui/prefs/ccScoring.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/model/PoolSettings.h"
#include "core/pool/PoolDocument.h"
#include "core/store/FileClass.h"
#include "gui/controls/numberTextField.h"

namespace {
// The four per-column arrays share the index of the box loop. Each field's object name adds its
// round index to the column's name, so round 3 of the third column is "efUpset3".
const char *const kFieldNames[] = {"efScoring", "efSeedRnd", "efUpset", "efDiffUpset"};
const char *const kBoxNames[] = {"cbScoringBasic", "cbScoringSeedXweights", "cbUpsetPoints", "cbUpsetSeeds"};
const char *const kHeadings[] = {"Basic", "Seed x \nWeights", "Every\nUpset", "Seed Diff \nx Weights"};
const char *const kTips[] = {
    "Points allocated below are awarded for each correct pick.",
    "Assign the appropriate weighting factors below for the Seed X Weight scoring option. \n\nFor example, "
    "with "
    "weighting factors of 0, 2, 4, 6, 8, 10, 12:\n\nA correct pick for a #14 seed in Rd 2 (Sweet 16) would "
    "net 56 "
    "points (4 x 14) whereas a correct #2 seed in the same round would net only 8 points (4 x 2).",
    "Points are awarded for each correctly picked upset (based on seeding). Specify points to award below. "
    "(A "
    "value of zero means 0 points will be awarded)",
    "Upset points awarded based on difference between seeds times weighting factors entered below. (A weight "
    "of "
    "zero means 0 points will be awarded)"};
// Indexed by round in the row loop, so it needs at least ScoringPrefs::kRounds entries, as does
// kBasicLayout.
const char *const kLevels[] = {"First Four", "Round of 32", "Sweet 16",  "Great Eight",
                               "Final Four", "Final Two",   "NCAA Champ"};
// The index here is the tiebreaker value stored in the prefs. "None" has an empty tip, so no
// tooltip is set for it.
const char *const kRules[] = {"None", "Manual", "Closest to a Number", "Pick Percentage"};
const char *const kRuleTips[] = {
    "", "Ties will be broken manually. Can be a string or number. (Standings report will show them as tied.)",
    "In case of scoring ties, final standings will show correct ranking based on whoever is closest to the "
    "Tiebreaker value on The Results bracket.",
    "In case of scoring ties, final standings will show correct ranking based on whoever has the most "
    "correct "
    "picks"};
// Text the Basic column shows before Initialize. columnChanged replaces it with the pool's table.
const char *const kBasicLayout[] = {"0", "5", "10", "20", "30", "40", "80"};
} // namespace

ccScoring::ccScoring(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ccScoring"));
    setMinimumSize(500, 380);
    auto *grid = new QGridLayout;
    grid->setVerticalSpacing(3); // the eight rows and their two-line headings fit the page
    QFont bold = font();
    bold.setBold(true);
    auto *correct = new QLabel(QStringLiteral("Correct Pick\nScoring Options"), this);
    auto *upset = new QLabel(QStringLiteral("Upset Pick\nScoring Options"), this);
    for (QLabel *l : {correct, upset}) {
        l->setFont(bold);
        l->setAlignment(Qt::AlignCenter);
    }
    // Row 0 holds the two group headings, each spanning two columns from column 2. Row 1 holds the
    // boxes, row 2 the column headings, and rows 3 onward one round each; columns 0 and 1 hold the
    // round number and level.
    grid->addWidget(correct, 0, 2, 1, 2);
    grid->addWidget(upset, 0, 4, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Rd"), this), 2, 0);
    grid->addWidget(new QLabel(QStringLiteral("Level"), this), 2, 1);
    for (int c = 0; c < ScoringPrefs::kColumns; ++c) {
        boxes_[c] = new QCheckBox(this);
        boxes_[c]->setObjectName(QLatin1String(kBoxNames[c]));
        boxes_[c]->setToolTip(QLatin1String(kTips[c]));
        grid->addWidget(boxes_[c], 1, 2 + c, Qt::AlignCenter);
        auto *heading = new QLabel(QLatin1String(kHeadings[c]), this);
        heading->setAlignment(Qt::AlignCenter);
        heading->setToolTip(QLatin1String(kTips[c]));
        grid->addWidget(heading, 2, 2 + c);
        for (int r = 0; r < ScoringPrefs::kRounds; ++r) {
            auto *f = new numberTextField(this);
            f->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(kFieldNames[c])).arg(r));
            f->setAlignment(Qt::AlignCenter);
            f->setMinimumWidth(35);
            f->setMaximumWidth(60);
            // Fields start disabled; columnChanged enables a column's fields when its box is on.
            f->setEnabled(false);
            if (c == ScoringPrefs::Basic)
                f->setText(QLatin1String(kBasicLayout[r]));
            fields_[c] << f;
            grid->addWidget(f, 3 + r, 2 + c);
        }
        // toggled fires on clicks and on setChecked alike, so every real change of a box refills
        // its column and stores the switch.
        connect(boxes_[c], &QCheckBox::toggled, this, [this, c](bool on) { columnChanged(c, on); });
    }
    for (int r = 0; r < ScoringPrefs::kRounds; ++r) {
        auto *number = new QLabel(QString::number(r + 1), this);
        number->setAlignment(Qt::AlignCenter);
        grid->addWidget(number, 3 + r, 0);
        auto *level = new QLabel(QLatin1String(kLevels[r]), this);
        level->setObjectName(QStringLiteral("stRoundName%1").arg(r));
        grid->addWidget(level, 3 + r, 1);
    }

    gbTie_ = new QGroupBox(QStringLiteral("Tie Breaker"), this);
    gbTie_->setObjectName(QStringLiteral("gbTie"));
    auto *tie = new QGridLayout(gbTie_);
    for (int i = 0; i < 4; ++i) {
        auto *rb = new QRadioButton(QLatin1String(kRules[i]), gbTie_);
        rb->setObjectName(QStringLiteral("rbTiebreaker%1").arg(i));
        if (*kRuleTips[i])
            rb->setToolTip(QLatin1String(kRuleTips[i]));
        tiebreakers_ << rb;
        // i % 2 picks the row and i < 2 the column: None at (0,0), Manual (1,0), Closest (0,1),
        // Pick Percentage (1,1).
        tie->addWidget(rb, i % 2 == 0 ? 0 : 1, i < 2 ? 0 : 1);
        // Only the button being turned on updates the selection; the off signal of the previous
        // button is ignored.
        connect(rb, &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                tieBreakerSelection_ = i;
        });
    }
    // "None" is the default until Initialize; checking it also sets tieBreakerSelection_ to 0
    // through the slot.
    tiebreakers_[0]->setChecked(true);
    cbTieFirstPlace_ = new QCheckBox(QStringLiteral("First-place only"), gbTie_);
    cbTieFirstPlace_->setObjectName(QStringLiteral("cbTieFirstPlace"));
    cbTieFirstPlace_->setToolTip(QStringLiteral(
        "Only ties for first place will be broken. All other places will remain tied in standings "
        "report."));
    // Stays disabled until cbTieFirstPlace_Open finds a rule that offers it.
    cbTieFirstPlace_->setEnabled(false);
    tie->addWidget(cbTieFirstPlace_, 0, 2, 2, 1, Qt::AlignVCenter);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(gbTie_);
    layout->addStretch();
}

void ccScoring::Initialize(PoolDocument &pool) {
    pool_ = &pool;
    prefs_ = ScoringPrefs::load(pool.store());
    for (int c = 0; c < ScoringPrefs::kColumns; ++c) {
        // Every box runs its handling, whatever state it had.
        const QSignalBlocker block(boxes_[c]);
        boxes_[c]->setChecked(prefs_.switches[c]);
        // Called directly because the blocker silences toggled. Since pool_ is already set, this
        // also writes each loaded switch back to the pool through rememberSettings.
        columnChanged(c, prefs_.switches[c]);
    }
    // prefs_.tiebreaker is used as a plain index into the four radio buttons, so it must lie in 0
    // to 3.
    tiebreakers_[prefs_.tiebreaker]->setChecked(true);
    tieBreakerSelection_ = prefs_.tiebreaker;
    cbTieFirstPlace_Open();
}

// An off column that zeroWhenOff marks shows "0" in every round. Otherwise each field shows its
// stored table value, so a table holding 10 at round 2 puts "10" there. The fields are enabled
// exactly when the column is on.
void ccScoring::columnChanged(int column, bool on) {
    for (int r = 0; r < ScoringPrefs::kRounds; ++r) {
        numberTextField *f = fields_[column][r];
        const bool zero = !on && ScoringPrefs::zeroWhenOff(column);
        f->setText(zero ? QStringLiteral("0") : PoolSettings::numberText(prefs_.tables[column].value(r)));
        f->setEnabled(on);
    }
    // Only the switch is written here, at once; the numbers wait for ApplyScoringChanges.
    if (pool_) {
        const QString key = ScoringPrefs::switchKey(column);
        pool_->rememberSettings([key, on](FileClass &s) { s.SetBoolean(key, on); });
    }
}

// The box is enabled only for rules that firstPlaceOffered accepts. It is checked only when the
// stored flag is also set, so a rule without the option always shows it cleared.
void ccScoring::cbTieFirstPlace_Open() {
    const bool offered = ScoringPrefs::firstPlaceOffered(prefs_.tiebreaker);
    cbTieFirstPlace_->setEnabled(offered);
    cbTieFirstPlace_->setChecked(offered && prefs_.tieFirstPlace);
}

void ccScoring::ApplyScoringChanges() {
    if (!pool_)
        return;
    // Every field is read, including those of off columns. An off column that shows "0" therefore
    // stores 0 for every round.
    for (int c = 0; c < ScoringPrefs::kColumns; ++c)
        for (int r = 0; r < ScoringPrefs::kRounds; ++r)
            prefs_.tables[c][r] = PoolSettings::leadingNumber(fields_[c][r]->text());
    // A rule that breaks no ties (none, manual) has no first-place choice.
    const bool offered = ScoringPrefs::firstPlaceOffered(tieBreakerSelection_);
    if (!offered)
        cbTieFirstPlace_->setChecked(false);
    cbTieFirstPlace_->setEnabled(offered);
    // Read after the box is settled, so a rule without the option always stores false.
    prefs_.tieFirstPlace = cbTieFirstPlace_->isChecked();
    prefs_.tiebreaker = tieBreakerSelection_;
    // Captured by value so the lambda holds its own copy of the prefs rather than referring into
    // the panel.
    const ScoringPrefs values = prefs_;
    // What the new tables make stale (the scores) follows from the keys they change.
    pool_->changeSettings([values](FileClass &s) { values.applyTables(s); });
}

// Only row 0 of each column changes, whatever its box says; a later columnChanged on a column
// resets that row to the box's state.
void ccScoring::FirstFourStateChange(bool on) {
    for (int c = 0; c < ScoringPrefs::kColumns; ++c)
        fields_[c][0]->setEnabled(on);
}
