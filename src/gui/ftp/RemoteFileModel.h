#pragma once

#include <QAbstractTableModel>

#include "core/platform/FtpListing.h"

// The rows of one remote folder listing for the FTP page's list: name (bold
// for a folder, italic for a link), size text, modification date and kind,
// in the listing's order, with light stripes on the even rows.
class RemoteFileModel : public QAbstractTableModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RemoteFileModel)

public:
    explicit RemoteFileModel(QObject *parent = nullptr) : QAbstractTableModel(parent) {}

    void setListing(const FtpListing &listing);
    void clear();
    const FtpListItem &item(int row) const { return listing_.items.at(row); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    FtpListing listing_;
};
