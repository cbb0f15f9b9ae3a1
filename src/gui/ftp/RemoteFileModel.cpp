/*
 * Presents one FtpListing as a flat four-column table. setListing replaces the whole copy inside a
 * model reset, so attached views drop their rows and selection and read everything again.
 */
#include "gui/ftp/RemoteFileModel.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QLocale>

#include "core/platform/FtpModule.h"

void RemoteFileModel::setListing(const FtpListing &listing) {
    beginResetModel();
    listing_ = listing;
    endResetModel();
}

void RemoteFileModel::clear() {
    setListing(FtpListing());
}

int RemoteFileModel::rowCount(const QModelIndex &parent) const {
    // A valid parent would mean a child of a row, and rows have no children, so only the invisible
    // root reports rows.
    return parent.isValid() ? 0 : listing_.Count();
}

int RemoteFileModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : 4;
}

QVariant RemoteFileModel::data(const QModelIndex &index, int role) const {
    // A row past the listing's end yields an empty value instead of reaching items.at.
    if (!index.isValid() || index.row() >= listing_.Count())
        return QVariant();
    const FtpListItem &item = listing_.items.at(index.row());
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case 0:
            return item.Name;
        case 1:
            return FtpModule::FormatBytes(item.Size);
        case 2: {
            if (!item.LastModified.isValid())
                return QString();
            // Stored times are converted to local time and written as the locale's long date plus
            // its short time; an invalid time shows as an empty cell.
            const QDateTime local = item.LastModified.toLocalTime();
            const QLocale locale;
            return QString(locale.toString(local.date(), QLocale::LongFormat) + QLatin1Char(' ') +
                           locale.toString(local.time(), QLocale::ShortFormat));
        }
        case 3:
            return item.Type();
        }
    }
    // Only the name column gets a font, and only for folders or links; other cells keep the view's
    // default font.
    if (role == Qt::FontRole && index.column() == 0 && (item.IsDirectory() || item.IsLink())) {
        QFont font;
        font.setBold(item.IsDirectory());
        font.setItalic(item.IsLink());
        return font;
    }
    // Rows are counted from 0, so the first, third, fifth and so on get the stripe colour.
    if (role == Qt::BackgroundRole && index.row() % 2 == 0)
        return QBrush(QColor(0xED, 0xF3, 0xFE));
    return QVariant();
}

QVariant RemoteFileModel::headerData(int section, Qt::Orientation orientation, int role) const {
    static const char *const headings[4] = {"Filename", "Size", "Modified", "Type"};
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 4)
        return QString::fromLatin1(headings[section]);
    return QVariant();
}

Qt::ItemFlags RemoteFileModel::flags(const QModelIndex &index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren
                           : Qt::NoItemFlags;
}
