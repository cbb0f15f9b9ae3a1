/*
 * Builds a modal dialog that lists every pool entry in a four-column list: a hidden index, a
 * marker, the name and the score. The list opens sorted by score, highest first. Selecting rows
 * turns Compare on and updates the "N of M selected" text. selectedEntries() reads back the index
 * stored on each selected row, so the result does not depend on how the list is sorted. Compare
 * ends exec() with accept() and Cancel with reject().
 */
#include "gui/bracket/wCompareSelect.h"

#include "gui/controls/ThListbox.h"
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/pool/PoolDocument.h"
#include "gui/platform/DesignMinimum.h"

namespace {
// The role, above Qt::UserRole so it does not clash with Qt's own roles, under which each row
// stores its entry's position in pool.entries().
constexpr int kEntryIndexRole = Qt::UserRole + 1;
} // namespace

wCompareSelect::wCompareSelect(const PoolDocument &pool, QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("wCompareSelect"));
    setWindowTitle(QStringLiteral("Select Entries to Compare"));
    setWindowModality(Qt::WindowModal);

    staticText1_ = new QLabel(QStringLiteral("Select Multiple Brackets to Compare..."), this);
    staticText1_->setObjectName(QStringLiteral("StaticText1"));
    QFont ten = staticText1_->font();
    ten.setPointSize(10);
    staticText1_->setFont(ten);

    lbEntries_ = new ThListbox(this);
    lbEntries_->setObjectName(QStringLiteral("lbEntries"));
    stSelected_ = new QLabel(this);
    stSelected_->setObjectName(QStringLiteral("stSelected"));
    QFont small = stSelected_->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    stSelected_->setFont(small);
    bCancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    bCancel_->setObjectName(QStringLiteral("bCancel"));
    bCompare_ = new QPushButton(QStringLiteral("Compare"), this);
    bCompare_->setObjectName(QStringLiteral("bCompare"));
    bCompare_->setDefault(true);
    // Compare starts disabled because no row is selected yet; lbEntries_Change turns it on once
    // one is.
    bCompare_->setEnabled(false);

    // The heading, the list, then the count of selected entries beside the buttons.
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(bCancel_, QDialogButtonBox::RejectRole);
    buttons->addButton(bCompare_, QDialogButtonBox::AcceptRole);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(stSelected_, 1);
    bottom->addWidget(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 23, 20);
    layout->setSpacing(9);
    layout->addWidget(staticText1_);
    layout->addWidget(lbEntries_, 1);
    layout->addLayout(bottom);

    // The list is filled before itemSelectionChanged is connected, so building it never reaches
    // lbEntries_Change and the count text starts empty.
    lbEntries_Open(pool);
    resize(350, 425);
    keepDesignMinimum(this, QSize(200, 64));
    connect(lbEntries_, &QTreeWidget::itemSelectionChanged, this, &wCompareSelect::lbEntries_Change);
    connect(bCompare_, &QPushButton::clicked, this, &wCompareSelect::bCompare_Action);
    connect(bCancel_, &QPushButton::clicked, this, &wCompareSelect::bCancel_Action);
}

void wCompareSelect::lbEntries_Open(const PoolDocument &pool) {
    lbEntries_->setColumnCount(4);
    lbEntries_->setHeaderLabels(
        {QString(), QStringLiteral(" "), QStringLiteral("Entry "), QStringLiteral("Score")});
    // ExtendedSelection lets modifier-clicks and shift-clicks select several rows, as the tooltip
    // set below describes.
    lbEntries_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lbEntries_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lbEntries_->setColumnHidden(0, true);
    QHeaderView *header = lbEntries_->header();
    header->setStretchLastSection(false);
    // With last-section stretch off, every column keeps a fixed width except column 2, the name,
    // which takes up all the remaining width.
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->resizeSection(1, 12);
    header->setSectionResizeMode(2, QHeaderView::Stretch);
    header->resizeSection(3, 75);
    lbEntries_->setToolTip(
        QStringLiteral("To select multiple entries hold down the Command key while selecting"));

    lbEntries_->Initialize();
    lbEntries_->setColumnType(3, 1); // scores sort by value
    for (int i = 0; i < pool.entries().size(); ++i) {
        const EntryClass &entry = pool.entries().at(i);
        // Each row holds the index as text, "*" when entry.ziviRaz is set, the name, and the score
        // as number text.
        lbEntries_->AddRow({QString::number(i), entry.ziviRaz ? QStringLiteral("*") : QString(), entry.name,
                            QString::number(entry.score)});
        // Each row carries its entry's index, whatever the order it is shown in.
        lbEntries_->topLevelItem(lbEntries_->topLevelItemCount() - 1)->setData(0, kEntryIndexRole, i);
    }
    // For example, scores 40, 55 and 38 are shown as 55, 40, 38.
    lbEntries_->SortRows(3, Qt::DescendingOrder);
    // The first sort runs before this connection, so paintRows is called directly once; every
    // later re-sort repaints through the signal.
    connect(lbEntries_, &SortableListbox::sorted, this, &wCompareSelect::paintRows);
    paintRows();
}

// The backgrounds belong to the items and move with them when the list is sorted, so they are
// recomputed by display position: rows 0, 2 and 4 are white, rows 1 and 3 pale blue.
void wCompareSelect::paintRows() {
    // Alternate white and pale blue rows, whatever the sort.
    for (int row = 0; row < lbEntries_->topLevelItemCount(); ++row)
        for (int column = 0; column < lbEntries_->columnCount(); ++column)
            lbEntries_->topLevelItem(row)->setBackground(column,
                                                         row % 2 == 0 ? QColor(0xFFFFFF) : QColor(0xEDF3FE));
}

void wCompareSelect::lbEntries_Change() {
    // For example, 3 rows selected out of 20 gives "3 of 20 selected"; with none selected the text
    // is cleared and Compare is disabled.
    const int selected = int(lbEntries_->selectedItems().size());
    bCompare_->setEnabled(selected > 0);
    stSelected_->setText(
        selected == 0 ? QString()
                      : QStringLiteral("%1 of %2 selected").arg(selected).arg(lbEntries_->ListCount()));
}

// Walks the rows top to bottom and reads each index from kEntryIndexRole, not from the row number,
// because sorting moves entries around; after a sort, row 0 may hold entry 7.
QList<int> wCompareSelect::selectedEntries() const {
    QList<int> entries;
    for (int row = 0; row < lbEntries_->ListCount(); ++row)
        if (lbEntries_->topLevelItem(row)->isSelected())
            entries.append(lbEntries_->topLevelItem(row)->data(0, kEntryIndexRole).toInt());
    return entries;
}

void wCompareSelect::bCompare_Action() {
    accept();
}

void wCompareSelect::bCancel_Action() {
    reject();
}
