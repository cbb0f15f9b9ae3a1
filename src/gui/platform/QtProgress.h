#pragma once

#include <QPointer>
#include <QWidget>

#include "core/platform/Progress.h"

class wProgressBar;

// The Progress of the application: a progress window (wProgressBar) over the
// given window, made at begin() and closed at end(). A cancellable one shows
// a Cancel button and answers wasCanceled() once it was clicked.
class QtProgress : public Progress {
public:
    explicit QtProgress(QWidget *window = nullptr, bool cancellable = false);
    ~QtProgress() override;

    void begin(const QString &label, int maximum, bool show) override;
    void setLabel(const QString &label) override;
    void setMaximum(int maximum) override;
    void setValue(int value) override;
    int value() const override { return value_; }
    bool wasCanceled() const override;
    void end() override;

    // The window while it is open (for tests), else null.
    wProgressBar *window() const { return bar_; }

private:
    QPointer<QWidget> window_;
    wProgressBar *bar_ = nullptr;
    int value_ = 0;
    bool cancellable_ = false;
    bool canceled_ = false;
};
