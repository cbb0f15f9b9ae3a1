#include "core/model/PossibilitiesWorker.h"

#include <QMetaObject>
#include <QPointer>

PossibilitiesWorker::PossibilitiesWorker(QObject *parent) : QObject(parent) {}

PossibilitiesWorker::~PossibilitiesWorker() {
    cancel();
    join();
}

bool PossibilitiesWorker::start(const Possibilities::Input &input, int threads) {
    if (m_running)
        return false;
    if (!Possibilities::TryLockRun())
        return false;
    join();
    m_cancel = false;
    m_running = true;
    QPointer<PossibilitiesWorker> self(this);
    m_thread = std::thread([this, self, input, threads] {
        auto onProgress = [this, self](qint64 done, qint64 total) {
            QMetaObject::invokeMethod(
                this,
                [self, done, total] {
                    if (self)
                        emit self->progress(done, total);
                },
                Qt::QueuedConnection);
        };
        const Possibilities::Result result = Possibilities::RunLocked(input, &m_cancel, onProgress, threads);
        Possibilities::UnlockRun();
        QMetaObject::invokeMethod(
            this,
            [self, result] {
                if (!self)
                    return;
                self->m_running = false;
                emit self->finished(result);
            },
            Qt::QueuedConnection);
    });
    return true;
}

void PossibilitiesWorker::cancel() {
    m_cancel = true;
}

void PossibilitiesWorker::join() {
    if (m_thread.joinable())
        m_thread.join();
}
