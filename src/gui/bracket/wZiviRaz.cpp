/*
 * Builds the modal dialog for generating entries: name, e-mail, a count per template, a choice
 * between randomizing all picks or only blank ones, and an editable name format. On Create, the
 * format is checked first and then the batch size through QuickPicks. Any problem is shown through
 * the Prompter and the dialog stays open; otherwise it accepts. An event filter on the name and
 * number fields selects from the cursor to the end whenever they gain focus.
 */
#include "gui/bracket/wZiviRaz.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/bracket/QuickPicks.h"
#include "core/platform/Prompter.h"
#include "gui/controls/numberTextField.h"
#include "gui/platform/DesignMinimum.h"

namespace {
QLabel *label(const QString &text, const char *name, QWidget *parent) {
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// A field at least minimumWidth wide that keeps to the left of its row.
QHBoxLayout *leftAligned(QWidget *field, int minimumWidth) {
    // The minimum width is the larger of the requested width and the widget's own hint, so the
    // content is never cut off; the stretch after it keeps the field at the left instead of
    // filling the row.
    field->setMinimumWidth(qMax(minimumWidth, field->minimumSizeHint().width()));
    auto *row = new QHBoxLayout;
    row->addWidget(field);
    row->addStretch(1);
    return row;
}
} // namespace

wZiviRaz::wZiviRaz(Prompter &prompter, int templateCount, QWidget *parent)
    : QDialog(parent), prompter_(prompter), templateCount_(qMax(templateCount, 1)) {
    setObjectName(QStringLiteral("wZiviRaz"));
    setWindowTitle(QStringLiteral("Generate ZiviRazs"));
    setWindowModality(Qt::WindowModal);

    efName_ = new QLineEdit(this);
    efName_->setObjectName(QStringLiteral("efName"));
    efName_->setMinimumWidth(214);
    efEmail_ = new QLineEdit(this);
    efEmail_->setObjectName(QStringLiteral("efEmail"));
    efNumber_ = new numberTextField(this);
    efNumber_->setText(QStringLiteral("1"));
    efNumber_->setObjectName(QStringLiteral("efNumber"));

    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    rbRandom_[0] = new QRadioButton(QStringLiteral("Randomize All Picks"), this);
    rbRandom_[0]->setObjectName(QStringLiteral("rbRandom0"));
    // Randomize All Picks is the default; the two buttons are siblings, so Qt's auto-exclusivity
    // allows only one to be checked.
    rbRandom_[0]->setChecked(true);
    rbRandom_[0]->setToolTip(QStringLiteral("If the Selected brackets have picks filled in than selecting "
                                            "\"Blank Picks Only\" will randomize only the "
                                            "picks which have not been entered."));
    rbRandom_[1] = new QRadioButton(QStringLiteral("Randomize Blank Picks Only"), this);
    rbRandom_[1]->setObjectName(QStringLiteral("rbRandom1"));
    for (QRadioButton *rb : rbRandom_)
        rb->setFont(small);

    cbFormat_ = new QComboBox(this);
    cbFormat_->setObjectName(QStringLiteral("cbFormat"));
    // Editable with NoInsert: the user can type a custom format, which is not added to the list.
    // bCreate_Action validates whatever text is current.
    cbFormat_->setEditable(true);
    cbFormat_->setInsertPolicy(QComboBox::NoInsert);
    cbFormat_->addItems({QString::fromLatin1(QuickPicks::kDefaultFormat), QStringLiteral("-nn")});

    bCancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    bCancel_->setObjectName(QStringLiteral("bCancel"));
    bCreate_ = new QPushButton(QStringLiteral("Create"), this);
    bCreate_->setObjectName(QStringLiteral("bCreate"));
    bCreate_->setDefault(true);
    bCreate_->setAutoDefault(true);

    // Name, e-mail and number, the two ways to draw picks, the format; the buttons below.
    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->addRow(label(QStringLiteral("Name:"), "StaticText1", this), efName_);
    form->addRow(label(QStringLiteral("E-mail:"), "StaticText2", this), efEmail_);
    form->addRow(label(QStringLiteral("Number:"), "StaticText3", this), leftAligned(efNumber_, 50));
    auto *draws = new QVBoxLayout;
    draws->setSpacing(4);
    draws->addWidget(rbRandom_[0]);
    draws->addWidget(rbRandom_[1]);
    // The empty label puts the radio buttons in the field column, under the fields.
    form->addRow(QString(), draws);
    form->addRow(label(QStringLiteral("Format:"), "StaticText4", this), leftAligned(cbFormat_, 122));
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(bCancel_, QDialogButtonBox::RejectRole);
    buttons->addButton(bCreate_, QDialogButtonBox::AcceptRole);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 14, 20, 20);
    layout->addLayout(form);
    layout->addStretch(1);
    layout->addWidget(buttons);
    resize(326, 247);
    keepDesignMinimum(this, QSize(326, 247));

    // Tab moves from name to e-mail to number, then to Create and Cancel.
    setTabOrder(efName_, efEmail_);
    setTabOrder(efEmail_, efNumber_);
    setTabOrder(efNumber_, bCreate_);
    setTabOrder(bCreate_, bCancel_);
    efName_->installEventFilter(this);
    efNumber_->installEventFilter(this);

    connect(bCreate_, &QPushButton::clicked, this, &wZiviRaz::bCreate_Action);
    connect(bCancel_, &QPushButton::clicked, this, &wZiviRaz::bCancel_Action);
}

bool wZiviRaz::eventFilter(QObject *watched, QEvent *event) {
    // Entering the name or number field selects from the insertion point to the end.
    if (event->type() == QEvent::FocusIn) {
        if (auto *field = qobject_cast<QLineEdit *>(watched)) {
            // Deferred with a zero timer so the selection is made after the line edit has finished
            // its own focus handling, which could otherwise replace it. Using field as the context
            // drops the call if the field is deleted first.
            QTimer::singleShot(0, field, [field] {
                const int from = field->cursorPosition();
                // For example, with the cursor at 2 in "12345", the selection runs from "3" to the
                // end.
                field->setSelection(from, int(field->text().size()) - from + 1);
            });
        }
    }
    // Passing the event on to the base class means the field still receives the focus event
    // normally.
    return QDialog::eventFilter(watched, event);
}

void wZiviRaz::bCreate_Action() {
    PromptRequest box;
    if (!QuickPicks::formatIsValid(cbFormat_->currentText())) {
        box.message = QString::fromLatin1(QuickPicks::kFormatMessage);
        prompter_.ask(box);
        return;
    }
    const QString problem =
        QuickPicks::countProblem(QuickPicks::parseNumber(efNumber_->text()) * templateCount_);
    if (!problem.isEmpty()) {
        box.message = problem;
        prompter_.ask(box);
        return;
    }
    // Reached only when both the format check and the size check pass.
    accept();
}

void wZiviRaz::bCancel_Action() {
    reject();
}
