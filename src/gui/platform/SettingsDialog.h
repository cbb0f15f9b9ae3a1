#pragma once

class QDialog;
class QDialogButtonBox;
class QPushButton;
class QWidget;

// A settings dialog: its panel above a Save button (the default) and a Cancel
// button. Cancel rejects the dialog; the dialog connects the box's accepted
// signal (Save) and decides whether it closes.
struct SettingsDialogButtons {
    QDialogButtonBox *box = nullptr;
    QPushButton *save = nullptr;
    QPushButton *cancel = nullptr;
};
SettingsDialogButtons layOutSettingsDialog(QDialog &dialog, QWidget &panel);
