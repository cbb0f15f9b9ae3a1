/*
 * Builds a small modal sheet: four right-aligned captions, two line edits for a name and a display
 * name, a width field with a unit popup, an alignment popup, and Cancel and OK buttons, laid out
 * in a four-row grid. The width, unit and alignment controls start hidden, so a caller that does
 * not show them gets a two-row sheet. The caller fills the fields, calls showAsSheet, which clears
 * the alignment flag and runs the dialog until one of the buttons ends it, and then reads the
 * fields back. The two static helpers turn a stored width into the field's text and back.
 */
#include "gui/reports/wEditReport.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/controls/numberTextField.h"

namespace {
const char *const kWebNameTip = "This field shows up on printed reports and web reports";
const char *const kWidthTip =
    "Column width is relative to other widths. So a value of 2 would means the column is 2 "
    "times bigger than a column with a value of 1";

// Every caption gets the same alignment and a minimum width of 97, so the caption column does not
// shrink below that when a caller sets shorter captions.
QLabel *rightLabel(const QString &text, const QString &name, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(97);
    return label;
}
} // namespace

wEditReport::wEditReport(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("wEditReport"));
    setWindowTitle(QStringLiteral("Edit Report Attributes"));
    setMinimumSize(64, 64);
    resize(348, 189);

    labels_[0] = rightLabel(QStringLiteral("Name"), QStringLiteral("stLabel0"), this);
    labels_[1] = rightLabel(QStringLiteral("Display Name"), QStringLiteral("stLabel1"), this);
    labels_[1]->setToolTip(QLatin1String(kWebNameTip));
    labels_[2] = rightLabel(QStringLiteral("Column Width"), QStringLiteral("stLabel2"), this);
    labels_[2]->setToolTip(QLatin1String(kWidthTip));
    labels_[3] = rightLabel(QStringLiteral("Alignment"), QStringLiteral("stLabel3"), this);
    labels_[3]->setToolTip(QLatin1String(kWebNameTip));

    efName_ = new QLineEdit(this);
    efName_->setObjectName(QStringLiteral("efName"));
    efName_->setMinimumWidth(200);
    efWebName_ = new QLineEdit(this);
    efWebName_->setObjectName(QStringLiteral("efWebName"));
    efWebName_->setMinimumWidth(200);
    efWebName_->setToolTip(QLatin1String(kWebNameTip));
    efColumnWidth_ = new numberTextField(this);
    efColumnWidth_->setObjectName(QStringLiteral("efColumnWidth"));
    efColumnWidth_->setMinimumWidth(50);
    efColumnWidth_->setMaximumWidth(60);
    efColumnWidth_->setToolTip(QLatin1String(kWidthTip));
    pmWidthUnit_ = new QComboBox(this);
    pmWidthUnit_->setObjectName(QStringLiteral("pmWidthUnit"));
    // The order fixes the popup indexes: 0 is relative, 1 percentage, 2 pixels.
    pmWidthUnit_->addItems(
        {QStringLiteral("Relative (*)"), QStringLiteral("Percentage (%)"), QStringLiteral("Pixels")});
    pmWidthUnit_->setMinimumWidth(137);
    pmAlign_ = new QComboBox(this);
    pmAlign_->setObjectName(QStringLiteral("pmAlign"));
    // Index 0 is "Default"; Left, Center and Right follow as 1 to 3.
    pmAlign_->addItems({QStringLiteral("Default"), QStringLiteral("Left"), QStringLiteral("Center"),
                        QStringLiteral("Right")});
    pmAlign_->setMinimumWidth(119);
    bOK_ = new QPushButton(QStringLiteral("OK"), this);
    bOK_->setObjectName(QStringLiteral("bOK"));
    bOK_->setDefault(true);
    bOK_->setMinimumWidth(80);
    bCancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    bCancel_->setObjectName(QStringLiteral("bCancel"));
    bCancel_->setMinimumWidth(80);

    // Column 0 holds the captions and columns 1 and 2 the fields; the name rows span both field
    // columns, while the width row splits into the number in column 1 and its unit in column 2.
    auto *grid = new QGridLayout;
    grid->addWidget(labels_[0], 0, 0);
    grid->addWidget(efName_, 0, 1, 1, 2);
    grid->addWidget(labels_[1], 1, 0);
    grid->addWidget(efWebName_, 1, 1, 1, 2);
    grid->addWidget(labels_[2], 2, 0);
    grid->addWidget(efColumnWidth_, 2, 1);
    grid->addWidget(pmWidthUnit_, 2, 2);
    grid->addWidget(labels_[3], 3, 0);
    // The alignment popup spans both field columns but is left-aligned, so it keeps its own width
    // instead of stretching.
    grid->addWidget(pmAlign_, 3, 1, 1, 2, Qt::AlignLeft);
    // Only column 2 takes extra width when the sheet is widened, so the narrow width field keeps
    // its size.
    grid->setColumnStretch(2, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(bCancel_);
    buttons->addWidget(bOK_);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    // The stretch between the grid and the buttons keeps the buttons at the bottom when the sheet
    // is taller than its rows.
    outer->addStretch(1);
    outer->addLayout(buttons);
    outer->setContentsMargins(20, 14, 20, 20);

    // Shown only by the column command.
    for (QWidget *w : {static_cast<QWidget *>(efColumnWidth_), static_cast<QWidget *>(pmWidthUnit_),
                       static_cast<QWidget *>(labels_[2]), static_cast<QWidget *>(labels_[3]),
                       static_cast<QWidget *>(pmAlign_)})
        w->setVisible(false);

    connect(bOK_, &QPushButton::clicked, this, &wEditReport::bOK_Action);
    connect(bCancel_, &QPushButton::clicked, this, &wEditReport::bCancel_Action);
    // The flag is set by any index change, including one the caller makes while filling the popup;
    // showAsSheet clears it before the dialog runs, so only changes made while it is shown count.
    connect(pmAlign_, &QComboBox::currentIndexChanged, this, [this] { alignmentChanged_ = true; });
}

// Indexes outside 0 to 3 give nullptr, e.g. stLabel(4) or stLabel(-1).
QLabel *wEditReport::stLabel(int index) const {
    return index >= 0 && index < 4 ? labels_[index] : nullptr;
}

int wEditReport::showAsSheet() {
    // With a parent only that window is blocked; without one the whole application is. exec()
    // blocks until bOK_Action or bCancel_Action calls done().
    setWindowModality(parentWidget() ? Qt::WindowModal : Qt::ApplicationModal);
    alignmentChanged_ = false;
    return exec();
}

void wEditReport::bOK_Action() {
    done(QDialog::Accepted);
}

void wEditReport::bCancel_Action() {
    done(QDialog::Rejected);
}

// Drops the last character whatever it is: "2*" gives "2" (and "50%" would give "50"); the max
// with 0 makes an empty width give an empty field rather than a negative length.
QString wEditReport::widthForField(const QString &width) {
    return width.left(std::max<qsizetype>(0, width.size() - 1));
}

// Appends the relative marker: "2" gives "2*", so widthForField(widthFromField(x)) returns x; an
// empty field gives "*".
QString wEditReport::widthFromField(const QString &field) {
    return field + QLatin1Char('*');
}
