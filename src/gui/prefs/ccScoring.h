#pragma once

#include <QList>
#include <QWidget>

#include "core/prefs/ScoringPrefs.h"

class FileClass;
class PoolDocument;
class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class numberTextField;

// The scoring settings panel: four columns of per-round points (basic, seed
// weights, every upset, seed-difference weights), each switched on by its box,
// and the tiebreaker rule. A box's switch is stored the moment it changes; the
// tables and the tiebreaker only by ApplyScoringChanges. Hosted by the
// preferences' Scoring page and the new-pool wizard.
class ccScoring : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ccScoring)

public:
    explicit ccScoring(QWidget *parent = nullptr);

    // Binds the panel to a pool and loads its scoring settings.
    void Initialize(PoolDocument &pool);
    // Stores the fields, "Tiebreaker First Place" and "Tiebreaker" (the pool is
    // not marked modified; the host does what it needs afterwards).
    void ApplyScoringChanges();
    // Enables or disables the First Four row of every column.
    void FirstFourStateChange(bool on);

    int tieBreakerSelection() const { return tieBreakerSelection_; }
    numberTextField *field(int column, int round) const { return fields_[column].value(round); }
    QCheckBox *columnBox(int column) const { return boxes_[column]; }
    QRadioButton *rbTiebreaker(int index) const { return tiebreakers_.value(index); }
    QCheckBox *cbTieFirstPlace() const { return cbTieFirstPlace_; }

private:
    void columnChanged(int column, bool on);
    void cbTieFirstPlace_Open();

    PoolDocument *pool_ = nullptr;
    ScoringPrefs prefs_;
    int tieBreakerSelection_ = 0;
    QList<numberTextField *> fields_[ScoringPrefs::kColumns];
    QCheckBox *boxes_[ScoringPrefs::kColumns] = {};
    QList<QRadioButton *> tiebreakers_;
    QCheckBox *cbTieFirstPlace_ = nullptr;
    QGroupBox *gbTie_ = nullptr;
};
