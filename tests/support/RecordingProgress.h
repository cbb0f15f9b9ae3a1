/*
 * Implements Progress by keeping every call in public fields that a test reads afterwards: labels
 * from begin and setLabel pile up in order, begun and ended count calls, and setting cancel makes
 * wasCanceled report it.
 */
#pragma once

#include <QStringList>

#include "core/platform/Progress.h"

// A Progress for tests: records what the window would show.
class RecordingProgress : public Progress {
public:
    void begin(const QString &label, int maximum, bool show) override;
    void setLabel(const QString &label) override { labels.append(label); }
    void setMaximum(int maximum) override { this->maximum = maximum; }
    void setValue(int value) override;
    int value() const override { return value_; }
    bool wasCanceled() const override { return cancel; }
    void end() override { ++ended; }

    QStringList labels;
    int maximum = -1;
    bool shown = false;
    int begun = 0;
    int ended = 0;
    int valueChanges = 0;
    bool cancel = false;

private:
    int value_ = 0;
};
