/*
 * Serves a list of EntrantRow to the mail page's table. setRows replaces the whole list inside a
 * model reset. setPaid changes one row and signals only its Name-to-Status cells. data maps each
 * role to display text, fonts, the stripe brush or the entrant id.
 */
#include "gui/mail/EntrantListModel.h"

#include <QBrush>
#include <QColor>
#include <QFont>

EntrantListModel::EntrantListModel(QObject *parent) : QAbstractTableModel(parent) {}

void EntrantListModel::setRows(QList<EntrantRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

// Rows out of range are ignored; the signalled range covers columns 1 to 2, the cells whose bold
// depends on paid.
void EntrantListModel::setPaid(int row, bool paid) {
    if (row < 0 || row >= rows_.size())
        return;
    rows_[row].paid = paid;
    emit dataChanged(index(row, NameColumn), index(row, StatusColumn));
}

// The table is flat, so a valid parent has no rows or columns.
int EntrantListModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

int EntrantListModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : 4;
}

QVariant EntrantListModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    const EntrantRow &r = rows_.at(index.row());
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        switch (column) {
        case IdColumn:
            return QString::number(r.id);
        case NameColumn:
            return r.name;
        case StatusColumn:
            return r.status();
        case EmailColumn:
            return r.email;
        }
        return {};
    // The id column gets no font; an unpaid bogus row, for example, has bold italic name and
    // status and an italic, non-bold email.
    case Qt::FontRole: {
        if (column == IdColumn)
            return {};
        QFont font;
        font.setBold(!r.paid && (column == NameColumn || column == StatusColumn));
        font.setItalic(r.bogus);
        return font;
    }
    case Qt::BackgroundRole:
        // The selection is drawn over this, so selected rows are never tinted.
        return index.row() % 2 == 0 ? QVariant(QBrush(QColor::fromRgb(kStripe))) : QVariant();
    // UserRole gives the numeric id for any column, so a view can find the entrant from whichever
    // cell was used.
    case Qt::UserRole:
        return r.id;
    default:
        return {};
    }
}

QVariant EntrantListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const char *const titles[] = {"", "Name", "Status", "Email"};
    // Section 0 is the hidden id column with an empty title, and sections outside 0 to 3 get an
    // empty string.
    return section >= 0 && section < 4 ? QString::fromLatin1(titles[section]) : QString();
}
