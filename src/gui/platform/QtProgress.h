#pragma once

#include <QPointer>
#include <QWidget>

#include "core/platform/Progress.h"

class QProgressDialog;

// The progress window of the application ("wProgressBar"): 352 by 77, no
// title and no close box, centred over the given window. It is window-modal,
// so it repaints while the work that drives it runs.
class QtProgress : public Progress {
public:
    explicit QtProgress(QWidget *window = nullptr);
    ~QtProgress() override;

    void begin(const QString &label, int maximum, bool show) override;
    void setLabel(const QString &label) override;
    void setMaximum(int maximum) override;
    void setValue(int value) override;
    int value() const override { return value_; }
    bool wasCanceled() const override;
    void end() override;

    // The dialog while it is open (for tests), else null.
    QProgressDialog *dialog() const { return dialog_; }

private:
    QPointer<QWidget> window_;
    QProgressDialog *dialog_ = nullptr;
    int value_ = 0;
    int maximum_ = 0;
};
