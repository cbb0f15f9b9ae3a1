#pragma once

#include <QDialog>
#include <QStringList>

class PoolDocument;
class QCheckBox;
class QLabel;
class QPushButton;
class QTextEdit;

// The tips window: the tips of a tips text one at a time, with Previous and
// Next (wrapping around), the counter "N of M" and "Show Tips at startup".
// It keeps in the pool's store a counter that makes each showing start one tip
// further on ("Tips Selection"), the start-up choice ("Show Tips At Startup")
// and its bounds ("Tips Window"); none of them marks the pool modified.
class wTips : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(wTips)

public:
    // The window over the pool's store and a whole tips text; it opens on the
    // tip the stored counter names.
    wTips(PoolDocument &document, const QString &data, QWidget *parent = nullptr);
    ~wTips() override;

    // The four callers' way: the window with an optional title and the check
    // box shown or hidden, modal until closed, then closed.
    static void ShowTips(PoolDocument &document, const QString &data, QWidget *parent,
                         const QString &title = QString(), bool showCheckBox = true);

    QTextEdit *efTip() const { return efTip_; }
    QLabel *stTipCount() const { return stTipCount_; }
    QPushButton *bNext() const { return bNext_; }
    QPushButton *bPrev() const { return bPrev_; }
    QPushButton *bClose() const { return bClose_; }
    QCheckBox *CheckBox1() const { return CheckBox1_; }

    int tipNumber() const { return tip_number; }
    int numberOfTips() const { return int(tips.size()); }

protected:
    void closeEvent(QCloseEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void showTip(int tip);
    void finish();

    PoolDocument &doc_;
    QStringList tips;
    int tip_number = 0;
    bool finished_ = false;

    QTextEdit *efTip_ = nullptr;
    QLabel *stTipCount_ = nullptr;
    QPushButton *bNext_ = nullptr;
    QPushButton *bPrev_ = nullptr;
    QPushButton *bClose_ = nullptr;
    QCheckBox *CheckBox1_ = nullptr;
};
