/*
 * Builds the column beside the bracket: a sort button with a menu, a tree view over an
 * EntryListModel, add and remove buttons and two filter boxes. Initialize must run before any row
 * or selection call, because it sets doc_ and entryList_, which those calls use. The filter boxes
 * and the sort menu store their choice in the pool's store through rememberSettings and then
 * rebuild or resort the model. Selection changes made in code set quiet_, which the selection
 * model's connection checks, so they raise no selectionChanged. setSelectedRows then emits it once
 * by hand.
 */
#include "gui/bracket/BracketEntryList.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QScopedValueRollback>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "core/bracket/EntryListModel.h"
#include "core/model/PoolSettings.h"
#include "core/pool/PoolDocument.h"
#include "core/store/FileClass.h"
#include "gui/bracket/BracketToolCommands.h"
#include "gui/controls/CutTextDelegate.h"
#include "gui/resources/ResourcePictures.h"

namespace {

// Draws the entry list's rows: The Results' name bold in dark red, a bogus
// entry's name in italics; a name too long for the column is elided and
// shows in full as the row's tooltip.
class EntryListDelegate : public CutTextDelegate {
public:
    using CutTextDelegate::CutTextDelegate;

protected:
    // The base fills in text, tooltip and palette first. Only the name column gets the extra
    // styling.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override {
        CutTextDelegate::initStyleOption(option, index);
        if (index.column() != EntryListModel::NameColumn)
            return;
        // The Results row is drawn bold dark red. HighlightedText gets the same colour, so the row
        // keeps it while selected.
        if (index.data(EntryListModel::IsResultsRole).toBool()) {
            option->font.setBold(true);
            option->palette.setColor(QPalette::Text, QColor(0xCC, 0x00, 0x00));
            option->palette.setColor(QPalette::HighlightedText, QColor(0xCC, 0x00, 0x00));
        }
        // Italic is set on or off for every name cell, from the bogus role alone.
        option->font.setItalic(index.data(EntryListModel::BogusRole).toBool());
        option->textElideMode = Qt::ElideRight;
    }
};

// A null or empty resource pixmap is skipped. If neither state got a pixmap, the icon stays null
// and the theme icon named by fallback is used.
QIcon buttonIcon(QPixmap *up, QPixmap *disabled, const QString &fallback) {
    QIcon result;
    if (up && !up->isNull())
        result.addPixmap(*up, QIcon::Normal);
    if (disabled && !disabled->isNull())
        result.addPixmap(*disabled, QIcon::Disabled);
    return result.isNull() ? QIcon::fromTheme(fallback) : result;
}

// The caption is two points below the parent's font, never under 8: 12 gives 10, and 9 gives 8. A
// pixel-sized font reports pointSize -1, so it also gets 8. The box starts checked; Initialize
// sets the pool's value later, with signals blocked.
QCheckBox *filterBox(const QString &caption, const char *name, QWidget *parent) {
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    QFont small = parent->font();
    small.setPointSize(qMax(8, small.pointSize() - 2));
    box->setFont(small);
    box->setChecked(true);
    box->setMinimumHeight(20);
    return box;
}

} // namespace

// Each filter box passes its own setting key to cbShow_Action. The add and remove buttons are only
// forwarded as signals.
BracketEntryList::BracketEntryList(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("leftColumn"));
    CreateControls();
    layOut();
    connect(cbShowQPs_, &QCheckBox::toggled, this,
            [this] { cbShow_Action(cbShowQPs_, PoolSettings::showZiviRazsInListbox.name()); });
    connect(cbShowMains_, &QCheckBox::toggled, this,
            [this] { cbShow_Action(cbShowMains_, PoolSettings::showMainsInListbox.name()); });
    connect(bAddEntry_, &QToolButton::clicked, this, &BracketEntryList::addRequested);
    connect(bDeleteEntry_, &QToolButton::clicked, this, &BracketEntryList::deleteRequested);
}

void BracketEntryList::CreateControls() {
    cbShowQPs_ = filterBox(QStringLiteral("ZiviRazs"), "cbShowQPs", this);
    cbShowMains_ = filterBox(QStringLiteral("Main Picks"), "cbShowMains", this);

    // The tree view serves as a flat list: no header, no root decoration and no expanding.
    eLb_ = new QTreeView(this);
    eLb_->setObjectName(QStringLiteral("eLb"));
    eLb_->setHeaderHidden(true);
    eLb_->setRootIsDecorated(false);
    eLb_->setItemsExpandable(false);
    // Every row has one height: the view then lays out thousands of rows at once.
    eLb_->setUniformRowHeights(true);
    // Several rows can be chosen at once. selectedRows, selectedEntries and entryRows report all
    // of them.
    eLb_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    eLb_->setSelectionBehavior(QAbstractItemView::SelectRows);
    eLb_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    eLb_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    eLb_->setTextElideMode(Qt::ElideRight);
    eLb_->setFont(QFont(QStringLiteral("Arial"), 11));
    eLb_->setItemDelegate(new EntryListDelegate(eLb_));
    eLb_->header()->setStretchLastSection(true);
    // Mouse presses reach the viewport, not the view, so the Shift-Control filter watches the
    // viewport.
    eLb_->viewport()->installEventFilter(this);

    bbSortBrackets_ = new QToolButton(this);
    bbSortBrackets_->setObjectName(QStringLiteral("bbSortBrackets"));
    bbSortBrackets_->setText(QStringLiteral("Brackets"));
    bbSortBrackets_->setFont(QFont(QStringLiteral("Arial"), 10));
    bbSortBrackets_->setFocusPolicy(Qt::NoFocus);
    bbSortBrackets_->setPopupMode(QToolButton::InstantPopup);
    auto *sortMenu = new QMenu(bbSortBrackets_);
    sortMenu->setObjectName(QStringLiteral("bbSortBracketsMenu"));
    // Menu items are numbered 0 to 3. Item 0 is a heading, which bbSortBrackets_Action ignores.
    const QStringList sortItems{QStringLiteral("Sort by... "), QStringLiteral("   Display Name"),
                                QStringLiteral("   Type (Main | ZiviRazs)"),
                                QStringLiteral("   Pool ID (Created order)")};
    for (int i = 0; i < sortItems.size(); ++i) {
        QAction *action = sortMenu->addAction(sortItems.at(i));
        connect(action, &QAction::triggered, this, [this, i] { bbSortBrackets_Action(i); });
    }
    bbSortBrackets_->setMenu(sortMenu);

    bAddEntry_ = new QToolButton(this);
    bAddEntry_->setObjectName(QStringLiteral("bAddEntry"));
    bAddEntry_->setToolTip(QStringLiteral("Add Blank Bracket"));
    bDeleteEntry_ = new QToolButton(this);
    bDeleteEntry_->setObjectName(QStringLiteral("bDeleteEntry"));
    bDeleteEntry_->setToolTip(QStringLiteral("Remove Bracket"));
    // Remove starts disabled. Nothing in this class enables it.
    bDeleteEntry_->setEnabled(false);
    bAddEntry_->setIcon(buttonIcon(Pictures::_x_PicAdd::PicAdd(),
                                   Pictures::_x_PicAddDisabled::PicAddDisabled(),
                                   QStringLiteral("list-add")));
    bDeleteEntry_->setIcon(buttonIcon(Pictures::_x_PicRemove::PicRemove(),
                                      Pictures::_x_PicRemoveDisabled::PicRemoveDisabled(),
                                      QStringLiteral("list-remove")));
    // If neither the resources nor the theme give an icon, a text sign stands in.
    if (bAddEntry_->icon().isNull())
        bAddEntry_->setText(QStringLiteral("+"));
    if (bDeleteEntry_->icon().isNull())
        bDeleteEntry_->setText(QStringLiteral("-"));
}

// Top to bottom with the design's gaps; the list takes what height is left.
void BracketEntryList::layOut() {
    bbSortBrackets_->setMinimumHeight(20);
    bbSortBrackets_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    for (QToolButton *button : {bAddEntry_, bDeleteEntry_})
        button->setMinimumSize(23, 20);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    buttons->addWidget(bAddEntry_);
    buttons->addWidget(bDeleteEntry_);
    buttons->addStretch(1);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(bbSortBrackets_);
    // Stretch factor 1: the list takes every pixel the fixed-height rows leave.
    column->addWidget(eLb_, 1);
    column->addSpacing(5);
    column->addLayout(buttons);
    column->addSpacing(12);
    column->addWidget(cbShowMains_);
    column->addSpacing(1);
    column->addWidget(cbShowQPs_);
}

void BracketEntryList::Initialize(PoolDocument &doc) {
    doc_ = &doc;
    // The model is parented to this widget, so it is deleted with it.
    entryList_ = new EntryListModel(doc, this);
    eLb_->setModel(entryList_);
    eLb_->setColumnWidth(EntryListModel::MarkerColumn, 12);
    // The index column stays hidden until a Shift-Control click shows it.
    eLb_->setColumnHidden(EntryListModel::IndexColumn, true);
    // setModel replaces the view's selection model, so this connection has to be made after it.
    // Made earlier, it would watch the old one.
    connect(eLb_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!quiet_)
            emit selectionChanged();
    });
    const FileClass &fc = doc.store();
    // Blocked so that restoring the stored states does not run cbShow_Action, which would rebuild
    // the rows and write the settings back. Initialize does not fill the rows; PopulateListbox
    // does.
    const QSignalBlocker mains(cbShowMains_), qps(cbShowQPs_);
    cbShowMains_->setChecked(PoolSettings::showMainsInListbox.get(fc));
    cbShowQPs_->setChecked(PoolSettings::showZiviRazsInListbox.get(fc));
}

// ---------------------------------------------------------------- rows

void BracketEntryList::PopulateListbox() {
    // This keeps the row number, not the entry. If row 4 was selected and the rebuild leaves 3
    // rows, nothing is selected. setSelectedRows still emits selectionChanged.
    const int remembered = firstSelectedRow();
    clearSelectionQuietly();
    entryList_->rebuild(cbShowMains_->isChecked(), cbShowQPs_->isChecked(),
                        PoolSettings::listboxSortIndex.get(doc_->store()));
    showCaption();
    setSelectedRows(remembered >= 0 && remembered < entryList_->rowCount() ? QList<int>{remembered}
                                                                           : QList<int>{});
}

// This keeps the entries rather than the row numbers: each selected entry index is mapped to its
// row after sorting. The change is quiet because the same entries stay selected.
void BracketEntryList::Sort_Listbox() {
    const QList<int> selected = selectedEntries();
    clearSelectionQuietly();
    entryList_->sortByMode(PoolSettings::listboxSortIndex.get(doc_->store()));
    QList<int> rows;
    for (int index : selected)
        rows.append(rowOfEntry(index));
    selectRowsQuietly(rows);
}

void BracketEntryList::showCaption() {
    bbSortBrackets_->setText(entryList_->caption());
}

void BracketEntryList::bbSortBrackets_Action(int item) {
    // Items 1 to 3 are stored as sort index 0 to 2. For example, "Pool ID" is item 3 and is stored
    // as 2.
    if (item < 1 || item > 3)
        return;
    // How the list is sorted is kept with the pool, but is no change of it.
    doc_->rememberSettings([item](FileClass &store) { PoolSettings::listboxSortIndex.set(store, item - 1); });
    Sort_Listbox();
}

void BracketEntryList::cbShow_Action(QCheckBox *box, const QString &key) {
    if (!doc_)
        return;
    // The rows are rebuilt from the boxes' current states first; the setting is stored afterwards.
    PopulateListbox();
    const bool checked = box->isChecked();
    // Which entries the list shows is kept with the pool, but is no change of it.
    doc_->rememberSettings([&key, checked](FileClass &store) { store.SetBoolean(key, checked); });
}

bool BracketEntryList::eventFilter(QObject *watched, QEvent *event) {
    // A Shift-Control click shows or hides the index column.
    if (watched == eLb_->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // testFlags needs both Shift and Control held. The press is still passed on, so the click
        // also selects its row.
        if (mouse->modifiers().testFlags(Qt::ShiftModifier | Qt::ControlModifier))
            eLb_->setColumnHidden(EntryListModel::IndexColumn,
                                  !eLb_->isColumnHidden(EntryListModel::IndexColumn));
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- selection

QList<int> BracketEntryList::selectedRows() const {
    // The selection model lists rows in no set order. Sorting makes the result ascending, and
    // selectedEntries therefore runs top to bottom.
    QList<int> rows;
    for (const QModelIndex &index : eLb_->selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

int BracketEntryList::firstSelectedRow() const {
    // This is the smallest top over all selection ranges, or -1 when nothing is selected.
    int first = -1;
    for (const QItemSelectionRange &range : eLb_->selectionModel()->selection())
        if (first < 0 || range.top() < first)
            first = range.top();
    return first;
}

int BracketEntryList::rowOfEntry(int index) const {
    return entryList_->rowOf(index);
}

QList<int> BracketEntryList::selectedEntries() const {
    QList<int> indexes;
    for (int row : selectedRows())
        indexes.append(entryList_->entryAt(row));
    return indexes;
}

BracketToolCommands::EntryRows BracketEntryList::entryRows() const {
    // Every listed row's entry index in row order, plus the sorted selected rows.
    BracketToolCommands::EntryRows rows;
    rows.rowEntries.reserve(entryList_->rowCount());
    for (int row = 0; row < entryList_->rowCount(); ++row)
        rows.rowEntries.append(entryList_->entryAt(row));
    rows.selectedRows = selectedRows();
    return rows;
}

// Quietly: the page is not told, but the view is, so that it paints the
// selection it now has.
void BracketEntryList::clearSelectionQuietly() {
    // The rollback puts quiet_ back to its old value on return, so a quiet call nested in another
    // stays quiet.
    const QScopedValueRollback quiet(quiet_, true);
    eLb_->selectionModel()->clearSelection();
}

void BracketEntryList::selectRowsQuietly(const QList<int> &rows) {
    const QScopedValueRollback quiet(quiet_, true);
    QItemSelection selection;
    // Each row is selected across every column, the hidden index column included. selectedRows
    // counts only rows with all columns selected.
    const int last = EntryListModel::ColumnCount - 1;
    for (int row : rows)
        if (row >= 0 && row < entryList_->rowCount())
            selection.select(entryList_->index(row, 0), entryList_->index(row, last));
    eLb_->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    // The current index moves to the first row given, without changing the selection, and the view
    // scrolls to it. This happens only when that row exists.
    if (!rows.isEmpty() && rows.first() >= 0 && rows.first() < entryList_->rowCount()) {
        const QModelIndex current = entryList_->index(rows.first(), EntryListModel::NameColumn);
        eLb_->selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
        eLb_->scrollTo(current);
    }
}

void BracketEntryList::setSelectedRows(const QList<int> &rows) {
    selectRowsQuietly(rows);
    // This emits even when the selection has not changed, as a click would.
    emit selectionChanged();
}

void BracketEntryList::selectEntries(const QList<int> &indexes) {
    QList<int> rows;
    // Entries that have no row, for example ones the filters hide, are left out.
    for (int index : indexes)
        if (const int row = rowOfEntry(index); row >= 0)
            rows.append(row);
    setSelectedRows(rows);
}
