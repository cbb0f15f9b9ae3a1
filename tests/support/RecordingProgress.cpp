/*
 * Records begin() calls and value changes in public fields that tests read.
 */
#include "support/RecordingProgress.h"

void RecordingProgress::begin(const QString &label, int maximum, bool show) {
    ++begun;
    labels.append(label);
    this->maximum = maximum;
    shown = show;
    value_ = 0;
}

void RecordingProgress::setValue(int value) {
    value_ = value;
    ++valueChanges;
}
