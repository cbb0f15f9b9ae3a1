#pragma once

#include <QString>

// The progress window that long work drives ("Opening File...", "Saving
// File...", the count of outcomes). Core code is given a Progress* (nullptr:
// nothing is shown); the application passes a Qt implementation, tests a
// recording one.
class Progress {
public:
    virtual ~Progress() = default;

    // Opens the window with a label and the bar's maximum; it is brought to the
    // front only when show is set.
    virtual void begin(const QString &label, int maximum, bool show) = 0;
    virtual void setLabel(const QString &label) = 0;
    virtual void setMaximum(int maximum) = 0;
    // A value past the maximum shows a full bar. The window is redrawn at once.
    virtual void setValue(int value) = 0;
    virtual int value() const = 0;
    // True once the user has asked to stop the work.
    virtual bool wasCanceled() const { return false; }
    // Closes the window.
    virtual void end() = 0;
};

// Drives a Progress over `count` items with at most 50 redraws: below 50 items
// the maximum is the count and every item advances the bar; otherwise the
// maximum is 50 and the bar advances every count/50 items (so it may run past
// its maximum). Closes the window when it goes out of scope.
class ProgressSteps {
public:
    ProgressSteps(Progress *progress, const QString &label, int count, bool show);
    ~ProgressSteps();
    ProgressSteps(const ProgressSteps &) = delete;
    ProgressSteps &operator=(const ProgressSteps &) = delete;

    // Called before each item.
    void advance();

private:
    Progress *progress_;
    int step_ = 1;
    int counter_ = 1;
};
