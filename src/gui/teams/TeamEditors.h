#pragma once

#include <QDialog>

#include <functional>

class QLineEdit;
class QPushButton;

// "Rename Region": one region's name. The opener fills efRegion, shows the
// dialog, reads saved (true after OK, false after Cancel) and the field.
class wRegion : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(wRegion)

public:
    explicit wRegion(QWidget *parent = nullptr);
    bool saved = false;
    QLineEdit *efRegion;
    QPushButton *bOK;
    QPushButton *bCancel;
};

// "Edit Team": one team's seed, name, won-lost record and abbreviation. The
// name takes no straight double quote; wins and losses take at most two
// digits or points; the abbreviation at most ten characters.
class wEditTeam : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(wEditTeam)

public:
    explicit wEditTeam(QWidget *parent = nullptr);
    bool saved = false;
    QLineEdit *efTeam;
    QLineEdit *efRecordW;
    QLineEdit *efRecordL;
    QLineEdit *efAbbr;
    QLineEdit *efSeed;
    QPushButton *bOK;
    QPushButton *bCancel;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// How the Teams page shows an editor (exec by default); tests drive it instead.
namespace TeamEditors {
std::function<void(QDialog &editor)> &showHook();
}
