#pragma once

#include <QDialog>

#include <functional>

class PoolDocument;
class QComboBox;
class QRadioButton;

// The automatic-update settings: start and stop times, the interval, and
// whether an update uploads by FTP or writes into a folder. It schedules
// nothing: its opener reads the outcome, the result of exec(), and the three
// texts. The texts are stored in the pool when it
// closes, the type at each choice.
class wAutoUpdate : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(wAutoUpdate)

public:
    struct Hooks {
        // The question before Begin Auto-Update: true for "Yes"; dontShow
        // holds the check box "Do not display message anymore".
        std::function<bool(QWidget *parent, bool &dontShow)> askWarning;
        // Shows the FTP manager tips over the pool's store.
        std::function<void(QWidget *parent, PoolDocument &document, const QString &tips)> showTips;
    };
    static Hooks &hooks();

    // The folder dialog of "Save to Folder" (asked through FileDialogs).
    static inline const QString kFolderDialogTitle =
        QStringLiteral("Choose a Folder to Save the Web Reports");

    // What the window was closed with (Escape and the close box are Close).
    enum Outcome { Close = QDialog::Rejected, TestScript = QDialog::Accepted, BeginAutoUpdate = 2 };

    wAutoUpdate(PoolDocument &document, QWidget *parent);
    QString startText() const;
    QString intervalText() const;
    QString stopText() const;

    void done(int result) override;

private:
    void rbType_Action(int type);
    void storeType(int type);
    void bStartScript_Action();

    PoolDocument &doc_;
    QComboBox *cbStart;
    QComboBox *cbStop;
    QComboBox *cbPeriod;
    QRadioButton *rbType[2];
};
