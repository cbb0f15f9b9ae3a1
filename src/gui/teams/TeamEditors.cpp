#include "gui/teams/TeamEditors.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "gui/controls/numberTextField.h"

namespace {
// OK and Cancel set saved and hide the dialog; the opener reads it and closes it.
template <typename Dialog> void bindButtons(Dialog *dialog) {
    dialog->bOK->setDefault(true);
    dialog->bCancel->setAutoDefault(false);
    QObject::connect(dialog->bOK, &QPushButton::clicked, dialog, [dialog] {
        dialog->saved = true;
        dialog->accept();
    });
    QObject::connect(dialog->bCancel, &QPushButton::clicked, dialog, [dialog] {
        dialog->saved = false;
        dialog->reject();
    });
    // Escape rejects the dialog: saved stays false.
}

QLabel *boldLabel(const QString &text, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}
} // namespace

namespace TeamEditors {
std::function<void(QDialog &editor)> &showHook() {
    static std::function<void(QDialog &)> hook = [](QDialog &editor) { editor.exec(); };
    return hook;
}
} // namespace TeamEditors

wRegion::wRegion(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("wRegion"));
    setWindowTitle(QStringLiteral("Rename Region"));
    setWindowModality(Qt::WindowModal);
    setMinimumSize(258, 95);
    bOK = new QPushButton(QStringLiteral("OK"), this);
    bOK->setObjectName(QStringLiteral("bOK"));
    bCancel = new QPushButton(QStringLiteral("Cancel"), this);
    bCancel->setObjectName(QStringLiteral("bCancel"));
    auto *label = new QLabel(QStringLiteral("Rename to"), this);
    label->setObjectName(QStringLiteral("StaticText1"));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    efRegion = new QLineEdit(this);
    efRegion->setObjectName(QStringLiteral("efRegion"));
    efRegion->setMinimumWidth(133);
    auto *row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(efRegion, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bCancel);
    buttons->addWidget(bOK);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);
    setTabOrder(bOK, bCancel);
    setTabOrder(bCancel, efRegion);
    bindButtons(this);
    efRegion->setFocus();
}

wEditTeam::wEditTeam(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("wEditTeam"));
    setWindowTitle(QStringLiteral("Edit Team"));
    setWindowModality(Qt::WindowModal);
    setMinimumSize(251, 184);
    efTeam = new QLineEdit(this);
    efTeam->setObjectName(QStringLiteral("efTeam"));
    efTeam->setMinimumWidth(154);
    efTeam->installEventFilter(this);
    efRecordW = new numberTextField(this);
    efRecordW->setObjectName(QStringLiteral("efRecordW"));
    efRecordW->setMaxLength(2);
    efRecordW->setFixedWidth(36);
    efRecordL = new numberTextField(this);
    efRecordL->setObjectName(QStringLiteral("efRecordL"));
    efRecordL->setMaxLength(2);
    efRecordL->setFixedWidth(36);
    efAbbr = new QLineEdit(this);
    efAbbr->setObjectName(QStringLiteral("efAbbr"));
    efAbbr->setMaxLength(10);
    efAbbr->setMinimumWidth(81);
    efSeed = new QLineEdit(this);
    efSeed->setObjectName(QStringLiteral("efSeed"));
    efSeed->setFixedWidth(36);
    bOK = new QPushButton(QStringLiteral("OK"), this);
    bOK->setObjectName(QStringLiteral("bOK"));
    bCancel = new QPushButton(QStringLiteral("Cancel"), this);
    bCancel->setObjectName(QStringLiteral("bCancel"));

    auto *dash = boldLabel(QStringLiteral("\u2013"), this);
    dash->setObjectName(QStringLiteral("StaticText5"));
    dash->setAlignment(Qt::AlignCenter);
    auto *record = new QHBoxLayout;
    record->addWidget(efRecordW);
    record->addWidget(dash);
    record->addWidget(efRecordL);
    record->addStretch();
    auto *grid = new QGridLayout;
    const char *names[] = {"StaticText1", "StaticText2", "StaticText3", "StaticText4"};
    const QString captions[] = {QStringLiteral("Seed"), QStringLiteral("Team"), QStringLiteral("Record"),
                                QStringLiteral("Abbr")};
    for (int i = 0; i < 4; ++i) {
        QLabel *label = boldLabel(captions[i], this);
        label->setObjectName(QLatin1String(names[i]));
        label->setMinimumWidth(60);
        grid->addWidget(label, i, 0);
    }
    grid->addWidget(efSeed, 0, 1, Qt::AlignLeft);
    grid->addWidget(efTeam, 1, 1);
    grid->addLayout(record, 2, 1);
    grid->addWidget(efAbbr, 3, 1, Qt::AlignLeft);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bCancel);
    buttons->addWidget(bOK);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    setTabOrder(efTeam, efRecordW);
    setTabOrder(efRecordW, efRecordL);
    setTabOrder(efRecordL, efAbbr);
    setTabOrder(efAbbr, efSeed);
    setTabOrder(efSeed, bOK);
    setTabOrder(bOK, bCancel);
    bindButtons(this);
    efTeam->setFocus();
}

// The team name takes no straight double quote, as typed.
bool wEditTeam::eventFilter(QObject *watched, QEvent *event) {
    if (watched == efTeam && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->text() == QStringLiteral("\""))
        return true;
    return QDialog::eventFilter(watched, event);
}
