/*
 * Puts together an edit-in-place table. A delegate records the one open line editor and routes its
 * keys to CellKeyDown, which either moves between cells or asks ProcessKey whether to refuse the
 * key. Column rules live in EditListboxColumns: EditableColumns fills them, and the navigation and
 * the key filter read them. EditCell is the only way an editor opens; it closes the previous
 * editor first and records the row and column that the key filter passes back. SortRows reorders
 * the existing items through the shared sort rules and carries the selection along.
 */
#include "gui/controls/EditListbox.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>

#include "core/controls/KeyFilters.h"
#include "core/controls/ListboxSortRules.h"
#include "gui/controls/ListboxKeys.h"
#include "gui/platform/QtPrompter.h"

// Creates the cell editors and hands their keys to the list box first.
class EditListboxDelegate : public QStyledItemDelegate {
public:
    explicit EditListboxDelegate(EditListbox *box) : QStyledItemDelegate(box), mBox(box) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        // Keeps a weak pointer to the newest editor; createEditor is const, hence the mutable
        // field.
        mEditor = qobject_cast<QLineEdit *>(editor);
        return editor;
    }

    QLineEdit *editor() const { return mEditor.data(); }

    void destroyEditor(QWidget *editor, const QModelIndex &index) const override {
        // Forgets the editor only when it is the recorded one, so an older editor's teardown does
        // not clear a newer one.
        if (editor == mEditor.data())
            mEditor.clear();
        QStyledItemDelegate::destroyEditor(editor, index);
    }

    void closeNow() {
        // Commits the text before closing, so moving to another cell keeps what was typed.
        if (QLineEdit *e = mEditor.data()) {
            emit commitData(e);
            emit closeEditor(e, QAbstractItemDelegate::NoHint);
            mEditor.clear();
        }
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override {
        if (event->type() == QEvent::KeyPress && object == mEditor.data()) {
            auto *key = static_cast<QKeyEvent *>(event);
            // Shift-Tab arrives as Key_Backtab, which counts as shifted even without the modifier
            // flag.
            const bool shift = (key->modifiers() & Qt::ShiftModifier) || key->key() == Qt::Key_Backtab;
            // The list box sees the key first; true swallows it, and false lets the delegate's own
            // handling run.
            if (mBox->CellKeyDown(mBox->editRow(), mBox->editColumn(), ListboxKeys::keyText(key), shift))
                return true;
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    EditListbox *mBox;
    mutable QPointer<QLineEdit> mEditor;
};

EditListbox::EditListbox(QWidget *parent) : QTableWidget(parent), mDelegate(new EditListboxDelegate(this)) {
    setItemDelegate(mDelegate);
    // Cells open only through EditCell, never through the view's own triggers.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->hide();
    connect(this, &QTableWidget::cellClicked, this, &EditListbox::cellClick);
    connect(this, &QTableWidget::cellDoubleClicked, this, [this] {
        EnterEditMode();
        emit DoubleClick();
    });
    // Losing the selection also ends edit mode.
    connect(this, &QTableWidget::itemSelectionChanged, this, [this] {
        if (ListIndex() == -1)
            editMode_ = false;
        emit Change();
    });
}

EditListbox::~EditListbox() = default;

int EditListbox::ListIndex() const {
    const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
    // The top row of the first selected range, or -1 when nothing is selected.
    return ranges.isEmpty() ? -1 : ranges.first().topRow();
}

void EditListbox::setListIndex(int row) {
    // Any row out of range, -1 included, clears the selection.
    if (row < 0 || row >= rowCount()) {
        clearSelection();
        return;
    }
    selectRow(row);
}

QString EditListbox::Cell(int row, int column) const {
    const QTableWidgetItem *it = item(row, column);
    return it ? it->text() : QString();
}

void EditListbox::setCell(int row, int column, const QString &text) {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return;
    // A missing item is created rather than skipped.
    if (QTableWidgetItem *it = item(row, column))
        it->setText(text);
    else
        setItem(row, column, new QTableWidgetItem(text));
}

void EditListbox::AddRow(const QStringList &cells) {
    const int row = rowCount();
    insertRow(row);
    // Missing cells become empty strings; cells beyond the column count are dropped.
    for (int c = 0; c < columnCount(); ++c)
        setItem(row, c, new QTableWidgetItem(cells.value(c)));
}

void EditListbox::Initialize() {
    UpdateColumnCount();
}

void EditListbox::UpdateColumnCount() {
    columns_.UpdateColumnCount(columnCount());
}

void EditListbox::SetDefaults(int first, int last) {
    columns_.SetDefaults(first, last);
}

void EditListbox::EditableColumns(const QString &columnList, bool editable) {
    // It is also an error when the settings' column count differs from the table's, for example 3
    // settings for 4 columns.
    if (!columns_.EditableColumns(columnList, editable) || columns_.columnCount() != columnCount()) {
        const QString message = QStringLiteral("Error in Editable Columns");
        if (showMessage)
            showMessage(message);
        else
            QtPrompter(this).ask(PromptRequest::fromCode(message, 48, QString()));
    }
}

void EditListbox::cellClick(int row, int column) {
    if (column < 0 || column >= columnCount())
        return;
    // Remembered for the parameterless EnterEditMode.
    col = column;
    // A click elsewhere ends the open cell's editing.
    if (row != mEditRow || column != mEditColumn)
        closeOpenEditor();
    // In edit mode, a click on a read-only column leaves edit mode.
    if (editMode_ && columns_.isEditable(column)) {
        EditCell(row, column);
        selectEditorText();
    } else {
        editMode_ = false;
    }
}

void EditListbox::EnterEditMode() {
    // With no row selected there is no cell to open: nothing changes.
    const int row = ListIndex();
    if (row < 0)
        return;
    // Uses the last clicked column, which is 0 before any click.
    EnterEditMode(row, col);
}

void EditListbox::EnterEditMode(int row, int column) {
    if (!columns_.isEditable(column) || row < 0 || row >= rowCount())
        return;
    editMode_ = true;
    EditCell(row, column);
    selectEditorText();
}

void EditListbox::closeOpenEditor() {
    mDelegate->closeNow();
    mEditRow = -1;
    mEditColumn = -1;
}

void EditListbox::ExitEditMode() {
    closeOpenEditor();
    setFocus();
    editMode_ = false;
    // Reselects the current row, or clears the selection if there is none.
    setListIndex(ListIndex());
}

bool EditListbox::hiddenColumn(int column) const {
    return isColumnHidden(column) || columnWidth(column) == 0;
}

void EditListbox::GotoNextRightCell(int row, int column) {
    // With settings for a different number of columns, nothing moves.
    if (columns_.columnCount() != columnCount())
        return;
    // hiddenColumn lets the search skip hidden and zero-width columns; a result below 0 means no
    // column was found, and the editor stays where it is.
    const int c = columns_.nextRight(column, [this](int x) { return hiddenColumn(x); });
    if (c >= 0)
        EditCell(row, c);
}

void EditListbox::GotoNextLeftCell(int row, int column) {
    if (columns_.columnCount() != columnCount())
        return;
    const int c = columns_.nextLeft(column, [this](int x) { return hiddenColumn(x); });
    if (c >= 0)
        EditCell(row, c);
}

void EditListbox::EditCell(int row, int column) {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return;
    // Only one editor is open at a time: the previous one is committed and closed first.
    closeOpenEditor();
    // editItem needs an item, so an empty one is made for a blank cell.
    if (!item(row, column))
        setItem(row, column, new QTableWidgetItem);
    setCurrentCell(row, column);
    // Recorded before editItem so that the new editor's key filter reports this cell.
    mEditRow = row;
    mEditColumn = column;
    editItem(item(row, column));
}

QLineEdit *EditListbox::ActiveCell() const {
    return mDelegate->editor();
}

void EditListbox::selectEditorText() {
    if (QLineEdit *e = ActiveCell())
        e->selectAll();
}

bool EditListbox::ProcessKey(int row, int column, const QString &key, int code) {
    // Control codes below 32 and code 127 are never refused, so navigation keys reach the editor.
    if (code < 32 || code == 127)
        return false;
    // Columns the settings do not cover accept every key.
    if (!columns_.covers(column))
        return false;
    // The filter judges the key against the column's type and number settings and the cell's
    // current text.
    return KeyFilters::editCellRefuses(columns_.ColType.at(column), columns_.ColumnIsNumber.at(column),
                                       columns_.NumberIsDecimal.at(column), Cell(row, column), key);
}

bool EditListbox::CellKeyDown(int row, int column, const QString &key, bool shift) {
    const int code = ListboxKeys::keyCode(key);
    // With an empty table this is -1, and EditCell then rejects the row.
    const int last = rowCount() - 1;
    switch (code) {
    case 9:
        // The search starts one column over, so it finds the next editable cell rather than the
        // current one.
        if (shift)
            GotoNextLeftCell(row, column - 1);
        else
            GotoNextRightCell(row, column + 1);
        selectEditorText();
        return true;
    case 29:
        // Without UseArrows, these codes go to the editor unchanged.
        if (!useArrows_)
            return false;
        GotoNextRightCell(row, column + 1);
        selectEditorText();
        return true;
    case 28:
        if (!useArrows_)
            return false;
        GotoNextLeftCell(row, column - 1);
        selectEditorText();
        return true;
    case 30:
        // Wraps around: with 5 rows, last is 4, so up from row 0 goes to row 4 and down from row 4
        // goes to row 0.
        EditCell(row <= 0 ? last : row - 1, column);
        selectEditorText();
        return true;
    case 31:
        EditCell(row >= last ? 0 : row + 1, column);
        selectEditorText();
        return true;
    case 3:
    case 13:
        // Codes 3 and 13 commit and close the cell, leave edit mode and keep the row selected.
        closeOpenEditor();
        setFocus();
        editMode_ = false;
        setListIndex(row);
        selectEditorText();
        return true;
    default:
        // Any other key is kept from the editor only when ProcessKey refuses it.
        return ProcessKey(row, column, key, code);
    }
}

void EditListbox::stepFontSize(double step) {
    QFont f = font();
    const double size = f.pointSizeF();
    // A text size below 1 point cannot be shown: the step stops there.
    if (size + step < 1)
        return;
    const int height = verticalHeader()->defaultSectionSize();
    // Row height follows the text size and changes only to a new positive height.
    const int newHeight = scaledRowHeight(height, size, size + step);
    if (newHeight != height && newHeight > 0)
        verticalHeader()->setDefaultSectionSize(newHeight);
    f.setPointSizeF(size + step);
    setFont(f);
}

void EditListbox::IncreaseFontSize() {
    stepFontSize(1);
}

void EditListbox::DecreaseFontSize() {
    stepFontSize(-1);
}

void EditListbox::SortRows(int column, Qt::SortOrder order) {
    if (column < 0 || column >= columnCount())
        return;
    // The open editor is closed first, since its item is about to move.
    closeOpenEditor();
    // Texts are read before the items are taken, since Cell returns empty once an item is out of
    // the table.
    QList<QStringList> rowsText;
    QList<QList<QTableWidgetItem *>> rowItems;
    for (int r = 0; r < rowCount(); ++r) {
        QStringList cells;
        QList<QTableWidgetItem *> items;
        for (int c = 0; c < columnCount(); ++c) {
            cells << Cell(r, c);
            // takeItem removes the item from the table and hands it back, so the same items are
            // put back in the new order.
            items << takeItem(r, c);
        }
        rowsText << cells;
        rowItems << items;
    }
    ListboxSortRules::SortSettings settings;
    settings.colType = columns_.ColType;
    settings.tieBreaker = columns_.ColumnTieBreaker;
    const int selected = ListIndex();
    // Each entry is the old row that goes to that position.
    const QList<int> sortedRows =
        ListboxSortRules::sortedOrder(rowsText, column, order == Qt::AscendingOrder, settings);
    int newSelected = -1;
    for (int r = 0; r < sortedRows.size(); ++r) {
        const int from = sortedRows.at(r);
        // The selection follows its row; with no selection, newSelected stays -1 and the selection
        // is cleared.
        if (from == selected)
            newSelected = r;
        for (int c = 0; c < columnCount(); ++c)
            setItem(r, c, rowItems.at(from).at(c));
    }
    setListIndex(newSelected);
}
