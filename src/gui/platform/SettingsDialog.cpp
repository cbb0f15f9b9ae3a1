/*
 * Puts a settings panel above a Save and Cancel button box and returns the box and both buttons;
 * the panel takes all spare height.
 */
#include "gui/platform/SettingsDialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

SettingsDialogButtons layOutSettingsDialog(QDialog &dialog, QWidget &panel) {
    panel.setObjectName(QStringLiteral("ccSettings"));
    auto *buttons = new QDialogButtonBox(&dialog);
    SettingsDialogButtons made;
    made.box = buttons;
    made.save = buttons->addButton(QStringLiteral("Save"), QDialogButtonBox::AcceptRole);
    made.save->setObjectName(QStringLiteral("bSave"));
    made.save->setDefault(true);
    made.cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    made.cancel->setObjectName(QStringLiteral("bCancel"));
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(&panel, 1);
    layout->addWidget(buttons);
    // Only Cancel is wired here; the caller connects Save's accepted signal and decides whether
    // the dialog closes.
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return made;
}
