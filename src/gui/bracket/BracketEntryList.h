#pragma once

#include <QList>
#include <QWidget>

class EntryListModel;
class PoolDocument;
class QCheckBox;
class QToolButton;
class QTreeView;
namespace BracketToolCommands {
struct EntryRows;
}

// The column beside the bracket: the sort button over the entry list, the
// add and remove buttons and the two filters. It keeps the list's rows and
// selection; what selecting a row shows is the page's business, told by
// selectionChanged.
class BracketEntryList : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BracketEntryList)

public:
    explicit BracketEntryList(QWidget *parent = nullptr);

    // Takes the pool: the list's rows and the filters as the pool keeps them.
    void Initialize(PoolDocument &doc);

    QTreeView *eLb() const { return eLb_; }
    EntryListModel *entryList() const { return entryList_; }
    QCheckBox *cbShowMains() const { return cbShowMains_; }
    QCheckBox *cbShowQPs() const { return cbShowQPs_; }
    QToolButton *bbSortBrackets() const { return bbSortBrackets_; }
    QToolButton *bAddEntry() const { return bAddEntry_; }
    QToolButton *bDeleteEntry() const { return bDeleteEntry_; }

    // Rebuilds the rows from the pool (filtered and sorted as the pool says)
    // and selects the same row number as before.
    void PopulateListbox();
    // Sorts the rows as the pool says, keeping the selected entries selected.
    void Sort_Listbox();
    // The sort button's caption counts the listed entries.
    void showCaption();

    int firstSelectedRow() const;
    // The selected rows, ascending.
    QList<int> selectedRows() const;
    // Entry indexes of the selected rows, top to bottom.
    QList<int> selectedEntries() const;
    int rowOfEntry(int index) const;
    BracketToolCommands::EntryRows entryRows() const;
    // Selects exactly these rows (or the rows of these entries), then tells
    // selectionChanged as a click would.
    void setSelectedRows(const QList<int> &rows);
    void selectEntries(const QList<int> &indexes);
    // Change the selection without telling selectionChanged; the list still
    // shows the new selection.
    void clearSelectionQuietly();
    void selectRowsQuietly(const QList<int> &rows);

signals:
    void selectionChanged();
    void addRequested();
    void deleteRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CreateControls();
    void layOut();
    void bbSortBrackets_Action(int item);
    void cbShow_Action(QCheckBox *box, const QString &key);

    PoolDocument *doc_ = nullptr;
    EntryListModel *entryList_ = nullptr;
    QCheckBox *cbShowQPs_ = nullptr;
    QCheckBox *cbShowMains_ = nullptr;
    QTreeView *eLb_ = nullptr;
    QToolButton *bbSortBrackets_ = nullptr;
    QToolButton *bAddEntry_ = nullptr;
    QToolButton *bDeleteEntry_ = nullptr;
    bool quiet_ = false; // a quiet change of the selection: selectionChanged is not told
};
