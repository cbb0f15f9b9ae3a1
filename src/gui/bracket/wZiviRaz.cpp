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

    efName = new QLineEdit(this);
    efName->setObjectName(QStringLiteral("efName"));
    efName->setMinimumWidth(214);
    efEmail = new QLineEdit(this);
    efEmail->setObjectName(QStringLiteral("efEmail"));
    efNumber = new numberTextField(this);
    efNumber->setText(QStringLiteral("1"));
    efNumber->setObjectName(QStringLiteral("efNumber"));

    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    rbRandom[0] = new QRadioButton(QStringLiteral("Randomize All Picks"), this);
    rbRandom[0]->setObjectName(QStringLiteral("rbRandom0"));
    rbRandom[0]->setChecked(true);
    rbRandom[0]->setToolTip(QStringLiteral("If the Selected brackets have picks filled in than selecting "
                                           "\"Blank Picks Only\" will randomize only the "
                                           "picks which have not been entered."));
    rbRandom[1] = new QRadioButton(QStringLiteral("Randomize Blank Picks Only"), this);
    rbRandom[1]->setObjectName(QStringLiteral("rbRandom1"));
    for (QRadioButton *rb : rbRandom)
        rb->setFont(small);

    cbFormat = new QComboBox(this);
    cbFormat->setObjectName(QStringLiteral("cbFormat"));
    cbFormat->setEditable(true);
    cbFormat->setInsertPolicy(QComboBox::NoInsert);
    cbFormat->addItems({QString::fromLatin1(QuickPicks::kDefaultFormat), QStringLiteral("-nn")});

    bCancel = new QPushButton(QStringLiteral("Cancel"), this);
    bCancel->setObjectName(QStringLiteral("bCancel"));
    bCreate = new QPushButton(QStringLiteral("Create"), this);
    bCreate->setObjectName(QStringLiteral("bCreate"));
    bCreate->setDefault(true);
    bCreate->setAutoDefault(true);

    // Name, e-mail and number, the two ways to draw picks, the format; the buttons below.
    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->addRow(label(QStringLiteral("Name:"), "StaticText1", this), efName);
    form->addRow(label(QStringLiteral("E-mail:"), "StaticText2", this), efEmail);
    form->addRow(label(QStringLiteral("Number:"), "StaticText3", this), leftAligned(efNumber, 50));
    auto *draws = new QVBoxLayout;
    draws->setSpacing(4);
    draws->addWidget(rbRandom[0]);
    draws->addWidget(rbRandom[1]);
    form->addRow(QString(), draws);
    form->addRow(label(QStringLiteral("Format:"), "StaticText4", this), leftAligned(cbFormat, 122));
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(bCancel, QDialogButtonBox::RejectRole);
    buttons->addButton(bCreate, QDialogButtonBox::AcceptRole);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 14, 20, 20);
    layout->addLayout(form);
    layout->addStretch(1);
    layout->addWidget(buttons);
    resize(326, 247);
    keepDesignMinimum(this, QSize(326, 247));

    setTabOrder(efName, efEmail);
    setTabOrder(efEmail, efNumber);
    setTabOrder(efNumber, bCreate);
    setTabOrder(bCreate, bCancel);
    efName->installEventFilter(this);
    efNumber->installEventFilter(this);

    connect(bCreate, &QPushButton::clicked, this, &wZiviRaz::bCreate_Action);
    connect(bCancel, &QPushButton::clicked, this, &wZiviRaz::bCancel_Action);
}

bool wZiviRaz::eventFilter(QObject *watched, QEvent *event) {
    // Entering the name or number field selects from the insertion point to the end.
    if (event->type() == QEvent::FocusIn) {
        if (auto *field = qobject_cast<QLineEdit *>(watched)) {
            QTimer::singleShot(0, field, [field] {
                const int from = field->cursorPosition();
                field->setSelection(from, int(field->text().size()) - from + 1);
            });
        }
    }
    return QDialog::eventFilter(watched, event);
}

void wZiviRaz::bCreate_Action() {
    PromptRequest box;
    if (!QuickPicks::formatIsValid(cbFormat->currentText())) {
        box.message = QString::fromLatin1(QuickPicks::kFormatMessage);
        prompter_.ask(box);
        return;
    }
    const QString problem =
        QuickPicks::countProblem(QuickPicks::parseNumber(efNumber->text()) * templateCount_);
    if (!problem.isEmpty()) {
        box.message = problem;
        prompter_.ask(box);
        return;
    }
    saved = true;
    accept();
}

void wZiviRaz::bCancel_Action() {
    saved = false;
    reject();
}
