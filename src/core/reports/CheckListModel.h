#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

// A list of rows of texts whose first column carries a check box, with
// headings and a column-width text in which "0" hides a column: the report
// list and the field list of the Reports page. Views show it and report
// clicks back; code fills it row by row.
class CheckListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    CheckListModel(const QStringList &headings, const QString &columnWidths, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // ---- the list box operations ----
    int ListCount() const { return int(rows_.size()); }
    int ColumnCount() const { return int(headings_.size()); }
    QString Cell(int row, int column) const;
    void setCell(int row, int column, const QString &text);
    bool CellCheck(int row) const;
    void setCellCheck(int row, bool checked);
    void AddRow(const QString &firstCell);
    void RemoveRow(int row);
    void DeleteAllRows();
    // Moves a row to another place (the others close up).
    void moveRow(int from, int to);
    QString ColumnWidths() const { return columnWidths_; }
    bool columnHidden(int column) const;
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);

    // Fills the rows in one step while views wait (one reset at the end).
    void beginBatch();
    void endBatch();

signals:
    // The user changed a check box (not code).
    void checkToggled(int row, bool checked);
    void enabledChanged(bool enabled);

private:
    struct Row {
        QStringList cells;
        bool checked = false;
    };
    QStringList headings_;
    QString columnWidths_;
    QList<Row> rows_;
    bool enabled_ = true;
    int batch_ = 0;
};
