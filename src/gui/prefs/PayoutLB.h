#pragma once

#include <QTableView>

class PayoutListModel;

// The payout places list of the Payouts page: the place ordinals and their
// percentages, the percentages editable.
class PayoutLB : public QTableView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PayoutLB)

public:
    explicit PayoutLB(QWidget *parent = nullptr);

    PayoutListModel *list() const { return model_; }
    void changePayouts(const QString &text);
    static QString getSuffix(const QString &text);
    double SumColumn(int column) const;

private:
    PayoutListModel *model_;
};
