#pragma once

#include <QDialog>

#include <functional>

class QLineEdit;
class QPushButton;

// "Rename Region": one region's name. The opener fills efRegion, shows the
// dialog and reads the field when it was accepted (OK or Return; Cancel and
// Escape reject it).
class wRegion : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(wRegion)

public:
    explicit wRegion(QWidget *parent = nullptr);
    QLineEdit *efRegion() const { return efRegion_; }
    QPushButton *bOK() const { return bOK_; }
    QPushButton *bCancel() const { return bCancel_; }

private:
    QLineEdit *efRegion_;
    QPushButton *bOK_;
    QPushButton *bCancel_;
};

// "Edit Team": one team's seed, name, won-lost record and abbreviation. The
// name takes no straight double quote; wins and losses take at most two
// digits or points; the abbreviation at most ten characters.
class wEditTeam : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(wEditTeam)

public:
    explicit wEditTeam(QWidget *parent = nullptr);
    QLineEdit *efTeam() const { return efTeam_; }
    QLineEdit *efRecordW() const { return efRecordW_; }
    QLineEdit *efRecordL() const { return efRecordL_; }
    QLineEdit *efAbbr() const { return efAbbr_; }
    QLineEdit *efSeed() const { return efSeed_; }
    QPushButton *bOK() const { return bOK_; }
    QPushButton *bCancel() const { return bCancel_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *efTeam_;
    QLineEdit *efRecordW_;
    QLineEdit *efRecordL_;
    QLineEdit *efAbbr_;
    QLineEdit *efSeed_;
    QPushButton *bOK_;
    QPushButton *bCancel_;
};

// How the Teams page shows an editor and learns how it ended (exec by
// default: QDialog::Accepted after OK); tests drive it instead.
namespace TeamEditors {
std::function<int(QDialog &editor)> &showHook();
}
