/*
 * A two-column Qt table model over two parallel string lists, place labels and percentages, which
 * always stay the same length. changePayouts grows or shrinks both lists at the end, inside the
 * begin/end row calls that views need. Only percentage cells are editable through setData, and
 * percentages/setPercentages convert them to and from numbers.
 */
#include "core/prefs/PayoutListModel.h"

#include "core/model/PoolSettings.h"

PayoutListModel::PayoutListModel(QObject *parent) : QAbstractTableModel(parent) {}

void PayoutListModel::changePayouts(const QString &text) {
    // The count is clamped to 0..kMostRows, so "5000" makes 1000 rows.
    const int wanted = qBound(0, PoolSettings::leadingWhole(text), kMostRows);
    const int current = int(labels_.size());
    if (wanted > current) {
        beginInsertRows(QModelIndex(), current, wanted - 1);
        // New rows are numbered from current + 1, so growing from 2 to 4 appends "3rd" and "4th"
        // and keeps the first two rows as they are.
        for (int k = current + 1; k <= wanted; ++k) {
            const QString number = QString::number(k);
            labels_ << number + getSuffix(number);
            percents_ << QString();
        }
        endInsertRows();
    } else if (wanted < current) {
        // Rows are removed from the end, so the earlier places keep their percentages.
        beginRemoveRows(QModelIndex(), wanted, current - 1);
        labels_.resize(wanted);
        percents_.resize(wanted);
        endRemoveRows();
    }
}

QString PayoutListModel::getSuffix(const QString &text) {
    const QString digits = text.trimmed();
    // 11, 12 and 13 are tested first, so "112" gives "th" and not "nd".
    if (digits.endsWith(QLatin1String("11")) || digits.endsWith(QLatin1String("12")) ||
        digits.endsWith(QLatin1String("13")))
        return QStringLiteral("th");
    if (digits.endsWith(u'1'))
        return QStringLiteral("st");
    if (digits.endsWith(u'2'))
        return QStringLiteral("nd");
    if (digits.endsWith(u'3'))
        return QStringLiteral("rd");
    return QStringLiteral("th");
}

double PayoutListModel::SumColumn(int column) const {
    // Column 0 sums the labels' leading numbers and column 1 the percentages; any other column
    // gives 0.
    const QStringList &cells = column == 0 ? labels_ : percents_;
    if (column != 0 && column != 1)
        return 0;
    double sum = 0;
    for (const QString &cell : cells)
        sum += PoolSettings::leadingNumber(cell);
    return sum;
}

QList<double> PayoutListModel::percentages() const {
    QList<double> values;
    for (const QString &cell : percents_)
        values << PoolSettings::leadingNumber(cell);
    return values;
}

void PayoutListModel::setPercentages(const QList<double> &values) {
    for (qsizetype i = 0; i < percents_.size() && i < values.size(); ++i)
        percents_[i] = PoolSettings::numberText(values.at(i));
    // Only column 1 is signalled; with no rows nothing is emitted, because index(-1, 1) would be
    // invalid.
    if (!percents_.isEmpty())
        emit dataChanged(index(0, 1), index(rowCount() - 1, 1));
}

int PayoutListModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(labels_.size());
}

int PayoutListModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : 2;
}

QVariant PayoutListModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return index.column() == 0 ? labels_.at(index.row()) : percents_.at(index.row());
}

bool PayoutListModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (!index.isValid() || index.column() != 1 || role != Qt::EditRole)
        return false;
    // The text is stored as typed; percentages() turns it into a number later.
    percents_[index.row()] = value.toString();
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags PayoutListModel::flags(const QModelIndex &index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.column() == 1)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant PayoutListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == 0 ? QStringLiteral("Place") : QStringLiteral("Pct");
}
