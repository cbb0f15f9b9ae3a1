/*
 * Opens the window on construction, closes it on destruction, and spaces the bar's redraws.
 */
#include "core/platform/Progress.h"

ProgressSteps::ProgressSteps(Progress *progress, const QString &label, int count, bool show)
    : progress_(progress) {
    int maximum = count;
    // For example, 120 items give maximum 50 and step 2, so every second advance() adds 1, ending
    // at 60.
    if (count >= 50) {
        maximum = 50;
        step_ = count / 50;
    }
    if (progress_)
        progress_->begin(label, maximum, show);
}

ProgressSteps::~ProgressSteps() {
    if (progress_)
        progress_->end();
}

void ProgressSteps::advance() {
    if (counter_ == step_) {
        if (progress_)
            progress_->setValue(progress_->value() + 1);
        counter_ = 1;
    } else {
        ++counter_;
    }
}
