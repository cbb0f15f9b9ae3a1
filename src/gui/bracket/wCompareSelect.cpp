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
constexpr int kEntryIndexRole = Qt::UserRole + 1;
} // namespace

wCompareSelect::wCompareSelect(const PoolDocument &pool, QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("wCompareSelect"));
    setWindowTitle(QStringLiteral("Select Entries to Compare"));
    setWindowModality(Qt::WindowModal);

    StaticText1 = new QLabel(QStringLiteral("Select Multiple Brackets to Compare..."), this);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    QFont ten = StaticText1->font();
    ten.setPointSize(10);
    StaticText1->setFont(ten);

    lbEntries = new ThListbox(this);
    lbEntries->setObjectName(QStringLiteral("lbEntries"));
    stSelected = new QLabel(this);
    stSelected->setObjectName(QStringLiteral("stSelected"));
    QFont small = stSelected->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    stSelected->setFont(small);
    bCancel = new QPushButton(QStringLiteral("Cancel"), this);
    bCancel->setObjectName(QStringLiteral("bCancel"));
    bCompare = new QPushButton(QStringLiteral("Compare"), this);
    bCompare->setObjectName(QStringLiteral("bCompare"));
    bCompare->setDefault(true);
    bCompare->setEnabled(false);

    // The heading, the list, then the count of selected entries beside the buttons.
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(bCancel, QDialogButtonBox::RejectRole);
    buttons->addButton(bCompare, QDialogButtonBox::AcceptRole);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(stSelected, 1);
    bottom->addWidget(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 23, 20);
    layout->setSpacing(9);
    layout->addWidget(StaticText1);
    layout->addWidget(lbEntries, 1);
    layout->addLayout(bottom);

    lbEntries_Open(pool);
    resize(350, 425);
    keepDesignMinimum(this, QSize(200, 64));
    connect(lbEntries, &QTreeWidget::itemSelectionChanged, this, &wCompareSelect::lbEntries_Change);
    connect(bCompare, &QPushButton::clicked, this, &wCompareSelect::bCompare_Action);
    connect(bCancel, &QPushButton::clicked, this, &wCompareSelect::bCancel_Action);
}

void wCompareSelect::lbEntries_Open(const PoolDocument &pool) {
    lbEntries->setColumnCount(4);
    lbEntries->setHeaderLabels(
        {QString(), QStringLiteral(" "), QStringLiteral("Entry "), QStringLiteral("Score")});
    lbEntries->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lbEntries->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lbEntries->setColumnHidden(0, true);
    QHeaderView *header = lbEntries->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->resizeSection(1, 12);
    header->setSectionResizeMode(2, QHeaderView::Stretch);
    header->resizeSection(3, 75);
    lbEntries->setToolTip(
        QStringLiteral("To select multiple entries hold down the Command key while selecting"));

    lbEntries->Initialize();
    lbEntries->ColType[3] = 1; // scores sort by value
    for (int i = 0; i < pool.entries().size(); ++i) {
        const EntryClass &entry = pool.entries().at(i);
        lbEntries->AddRow({QString::number(i), entry.ziviRaz ? QStringLiteral("*") : QString(), entry.name,
                           QString::number(entry.score)});
        // Each row carries its entry's index, whatever the order it is shown in.
        lbEntries->topLevelItem(lbEntries->topLevelItemCount() - 1)->setData(0, kEntryIndexRole, i);
    }
    lbEntries->SortRows(3, Qt::DescendingOrder);
    connect(lbEntries, &SortableListbox::sorted, this, &wCompareSelect::paintRows);
    paintRows();
}

void wCompareSelect::paintRows() {
    // Alternate white and pale blue rows, whatever the sort.
    for (int row = 0; row < lbEntries->topLevelItemCount(); ++row)
        for (int column = 0; column < lbEntries->columnCount(); ++column)
            lbEntries->topLevelItem(row)->setBackground(column,
                                                        row % 2 == 0 ? QColor(0xFFFFFF) : QColor(0xEDF3FE));
}

void wCompareSelect::lbEntries_Change() {
    const int selected = int(lbEntries->selectedItems().size());
    bCompare->setEnabled(selected > 0);
    stSelected->setText(selected == 0
                            ? QString()
                            : QStringLiteral("%1 of %2 selected").arg(selected).arg(lbEntries->ListCount()));
}

QList<int> wCompareSelect::selectedEntries() const {
    QList<int> entries;
    for (int row = 0; row < lbEntries->ListCount(); ++row)
        if (lbEntries->topLevelItem(row)->isSelected())
            entries.append(lbEntries->topLevelItem(row)->data(0, kEntryIndexRole).toInt());
    return entries;
}

void wCompareSelect::bCompare_Action() {
    accept();
}

void wCompareSelect::bCancel_Action() {
    reject();
}

void wCompareSelect::reject() {
    user_canceled = true;
    QDialog::reject();
}
