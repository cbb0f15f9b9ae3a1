#include "gui/bracket/wZiviRaz.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "core/bracket/QuickPicks.h"
#include "core/platform/Prompter.h"
#include "gui/controls/numberTextField.h"

namespace {
QLabel *label(const QString &text, QWidget *parent, int top) {
    auto *l = new QLabel(text, parent);
    l->setGeometry(20, top, 60, 16);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}
} // namespace

wZiviRaz::wZiviRaz(Prompter &prompter, int templateCount, QWidget *parent)
    : QDialog(parent), prompter_(prompter), templateCount_(qMax(templateCount, 1)) {
    setObjectName(QStringLiteral("wZiviRaz"));
    setWindowTitle(QStringLiteral("Generate ZiviRazs"));
    setFixedSize(326, 247);
    setWindowModality(Qt::WindowModal);

    label(QStringLiteral("Name:"), this, 17)->setObjectName(QStringLiteral("StaticText1"));
    label(QStringLiteral("E-mail:"), this, 49)->setObjectName(QStringLiteral("StaticText2"));
    label(QStringLiteral("Number:"), this, 80)->setObjectName(QStringLiteral("StaticText3"));
    label(QStringLiteral("Format:"), this, 171)->setObjectName(QStringLiteral("StaticText4"));

    efName = new QLineEdit(this);
    efName->setObjectName(QStringLiteral("efName"));
    efName->setGeometry(92, 14, 214, 22);
    efEmail = new QLineEdit(this);
    efEmail->setObjectName(QStringLiteral("efEmail"));
    efEmail->setGeometry(92, 46, 214, 22);
    efNumber = new numberTextField(this);
    efNumber->setText(QStringLiteral("1"));
    efNumber->setObjectName(QStringLiteral("efNumber"));
    efNumber->setGeometry(92, 77, 50, 22);

    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    rbRandom[0] = new QRadioButton(QStringLiteral("Randomize All Picks"), this);
    rbRandom[0]->setObjectName(QStringLiteral("rbRandom0"));
    rbRandom[0]->setGeometry(92, 111, 214, 20);
    rbRandom[0]->setChecked(true);
    rbRandom[0]->setToolTip(QStringLiteral("If the Selected brackets have picks filled in than selecting "
                                           "\"Blank Picks Only\" will randomize only the "
                                           "picks which have not been entered."));
    rbRandom[1] = new QRadioButton(QStringLiteral("Randomize Blank Picks Only"), this);
    rbRandom[1]->setObjectName(QStringLiteral("rbRandom1"));
    rbRandom[1]->setGeometry(92, 136, 214, 20);
    for (QRadioButton *rb : rbRandom)
        rb->setFont(small);

    cbFormat = new QComboBox(this);
    cbFormat->setObjectName(QStringLiteral("cbFormat"));
    cbFormat->setEditable(true);
    cbFormat->setInsertPolicy(QComboBox::NoInsert);
    cbFormat->addItems({QString::fromLatin1(QuickPicks::kDefaultFormat), QStringLiteral("-nn")});
    cbFormat->setGeometry(92, 168, 122, 20);

    bCancel = new QPushButton(QStringLiteral("Cancel"), this);
    bCancel->setObjectName(QStringLiteral("bCancel"));
    bCancel->setGeometry(134, 207, 80, 20);
    bCreate = new QPushButton(QStringLiteral("Create"), this);
    bCreate->setObjectName(QStringLiteral("bCreate"));
    bCreate->setGeometry(226, 207, 80, 20);
    bCreate->setDefault(true);
    bCreate->setAutoDefault(true);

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
