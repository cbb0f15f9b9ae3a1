#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>

// The payout places list: one row per paid place, column 0 the place's
// ordinal ("1st", "2nd", ...), column 1 its percentage as typed (only column 1
// is editable).
class PayoutListModel : public QAbstractTableModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PayoutListModel)

public:
    // More rows than this are never made, whatever the count text says.
    static constexpr int kMostRows = 1000;

    explicit PayoutListModel(QObject *parent = nullptr);

    // Makes the list hold as many rows as the text's whole-number value (a
    // text without a number, or a negative one, counts 0): rows are appended
    // with an empty percentage or removed from the end; the others keep theirs.
    void changePayouts(const QString &text);
    // "st", "nd", "rd" or "th" for a whole number as text.
    static QString getSuffix(const QString &text);
    // The sum of the numeric values of a column's cells.
    double SumColumn(int column) const;

    // Column 1 of every row as numbers (a cell without a number is 0), and the
    // texts of column 1 from numbers, row by row as far as the rows reach.
    QList<double> percentages() const;
    void setPercentages(const QList<double> &values);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QStringList labels_;
    QStringList percents_;
};
