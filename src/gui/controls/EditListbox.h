#pragma once

#include <QPointer>
#include <QTableWidget>

#include <functional>

#include "core/controls/EditListboxColumns.h"

class QLineEdit;
class EditListboxDelegate;

// A multi-column list box whose chosen columns are edited in place. In edit
// mode one click opens a cell of an editable column; Tab and Shift-Tab (and,
// with UseArrows, the left and right arrows) move between the editable cells
// of the row, the up and down arrows between rows with wrap-around; typed
// keys are filtered per column. It sorts by the typed rules of the list boxes.
class EditListbox : public QTableWidget {
    Q_OBJECT
public:
    explicit EditListbox(QWidget *parent = nullptr);
    ~EditListbox() override;

    // Per-column settings: ColumnIsEditable, ColumnIsNumber, ColType,
    // ColumnTieBreaker, NumberIsDecimal.
    EditListboxColumns &columns() { return columns_; }
    const EditListboxColumns &columns() const { return columns_; }
    // True while a click on an editable cell opens it.
    bool editMode() const { return editMode_; }
    // Whether the left and right arrows move between the editable cells.
    void setUseArrows(bool on) { useArrows_ = on; }

    // Test seam: how a message is shown (a modal box by default).
    void setShowMessage(std::function<void(const QString &)> show) { showMessage = std::move(show); }

    int ColumnCount() const { return columnCount(); }
    int ListCount() const { return rowCount(); }
    int ListIndex() const;
    void setListIndex(int row);
    QString Cell(int row, int column) const;
    void setCell(int row, int column, const QString &text);
    void AddRow(const QStringList &cells);

    void Initialize();
    void UpdateColumnCount();
    void SetDefaults(int first, int last);
    void EditableColumns(const QString &columnList, bool editable);

    void EnterEditMode();
    void EnterEditMode(int row, int column);
    void ExitEditMode();
    void GotoNextLeftCell(int row, int column);
    void GotoNextRightCell(int row, int column);
    void IncreaseFontSize();
    void DecreaseFontSize();
    // True refuses the key typed into cell (row, column).
    bool ProcessKey(int row, int column, const QString &key, int code);
    // A key in an open cell; true keeps it from the cell editor.
    bool CellKeyDown(int row, int column, const QString &key, bool shift);

    // Opens the in-place editor on a cell.
    void EditCell(int row, int column);
    // The open cell editor, or none.
    QLineEdit *ActiveCell() const;
    int editRow() const { return mEditRow; }
    int editColumn() const { return mEditColumn; }

    void SortRows(int column, Qt::SortOrder order);

signals:
    void Change();
    void DoubleClick();

private:
    void cellClick(int row, int column);
    void selectEditorText();
    void closeOpenEditor();
    bool hiddenColumn(int column) const;
    void stepFontSize(double step);

    std::function<void(const QString &)> showMessage;
    EditListboxColumns columns_;
    int col = 0; // the column last clicked
    bool editMode_ = false;
    bool useArrows_ = false;
    EditListboxDelegate *mDelegate;
    int mEditRow = -1;
    int mEditColumn = -1;
};
