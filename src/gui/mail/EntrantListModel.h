#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QRgb>

#include "core/mail/EntrantRows.h"

// The mail page's entrant list: a hidden column, "Name", "Status", "Email".
// An unpaid entrant's name and status are bold; a bogus entry's name, status
// and address italic; even rows are tinted.
class EntrantListModel : public QAbstractTableModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EntrantListModel)

public:
    enum Column { IdColumn = 0, NameColumn = 1, StatusColumn = 2, EmailColumn = 3 };
    static constexpr QRgb kStripe = 0xEDF3FE;

    explicit EntrantListModel(QObject *parent = nullptr);

    void setRows(QList<EntrantRow> rows);
    const QList<EntrantRow> &rows() const { return rows_; }
    // Shows the row's new paid state (status text and bold) in place.
    void setPaid(int row, bool paid);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<EntrantRow> rows_;
};
