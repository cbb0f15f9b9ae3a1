#pragma once

#include <QDialog>

class PoolDocument;
class QCheckBox;
class QLabel;
class QPushButton;

// The notice on the way to the web entry form page while the pool's teams are
// not the current year's: a form built now is only a test run. Its "Don't
// Show Again" box is a setting of the pool, written at every click.
class wMessage : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(wMessage)

public:
    explicit wMessage(PoolDocument &document, QWidget *parent = nullptr);

    // The web entry form command's first steps: while the pool's teams are
    // not the current year's, shows the notice (unless the pool says not to).
    // Returns whether the teams were not current.
    static bool BeforeWebForm(PoolDocument &document, QWidget *parent);

    QPushButton *PushButton1() const { return close_; }
    QCheckBox *cbDontShow() const { return dontShow_; }
    QLabel *StaticText1(int index) const { return index == 0 ? heading_ : explanation_; }

private:
    PoolDocument &doc_;
    QPushButton *close_ = nullptr;
    QCheckBox *dontShow_ = nullptr;
    QLabel *heading_ = nullptr;
    QLabel *explanation_ = nullptr;
};
