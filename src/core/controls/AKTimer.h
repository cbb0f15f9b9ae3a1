#pragma once

#include <QTimer>

class AKCore;

// The engine's shared frame timer: every tick runs the engine's frame step.
class AKTimer : public QTimer {
    Q_OBJECT
public:
    explicit AKTimer(AKCore &core);
};
