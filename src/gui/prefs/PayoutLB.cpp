/*
 * A single-selection table view over a PayoutListModel that it creates as its own child.
 * changePayouts, getSuffix and SumColumn pass straight through to that model.
 */
#include "gui/prefs/PayoutLB.h"

#include <QHeaderView>

#include "core/prefs/PayoutListModel.h"

PayoutLB::PayoutLB(QWidget *parent) : QTableView(parent), model_(new PayoutListModel(this)) {
    setObjectName(QStringLiteral("lbPayoutPct"));
    setModel(model_);
    verticalHeader()->hide();
    // The last column stretches to fill the view's width.
    horizontalHeader()->setStretchLastSection(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // A click on a percentage opens it for editing, its text selected.
    setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setMinimumSize(200, 200);
}

void PayoutLB::changePayouts(const QString &text) {
    model_->changePayouts(text);
}

// Static, so it needs no view and goes to the model class directly.
QString PayoutLB::getSuffix(const QString &text) {
    return PayoutListModel::getSuffix(text);
}

double PayoutLB::SumColumn(int column) const {
    return model_->SumColumn(column);
}
