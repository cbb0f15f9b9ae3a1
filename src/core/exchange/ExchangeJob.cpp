#include "core/exchange/ExchangeJob.h"

#include <QMetaObject>
#include <QPointer>

#include <memory>

ExchangeJob::ExchangeJob(QObject *parent) : QObject(parent) {}

ExchangeJob::~ExchangeJob() {
    cancel();
    wait();
}

bool ExchangeJob::start(std::function<void(const ImportControl &control)> work) {
    if (running_)
        return false;
    wait();
    cancel_ = false;
    running_ = true;
    QPointer<ExchangeJob> self(this);
    thread_ = std::thread([this, self, work = std::move(work)] {
        ImportControl control;
        control.cancel = &cancel_;
        auto lastShown = std::make_shared<qint64>(-1);
        control.progress = [this, self, lastShown](qint64 done, qint64 total) {
            const qint64 permille = total > 0 ? qBound(qint64(0), done * 1000 / total, qint64(1000)) : 0;
            if (permille == *lastShown)
                return;
            *lastShown = permille;
            QMetaObject::invokeMethod(
                this,
                [self, done, total] {
                    if (self)
                        emit self->progress(done, total);
                },
                Qt::QueuedConnection);
        };
        work(control);
        const bool canceled = cancel_.load();
        QMetaObject::invokeMethod(
            this,
            [self, canceled] {
                if (!self)
                    return;
                self->running_ = false;
                emit self->finished(canceled);
            },
            Qt::QueuedConnection);
    });
    return true;
}

void ExchangeJob::cancel() {
    cancel_ = true;
}

void ExchangeJob::wait() {
    if (thread_.joinable())
        thread_.join();
}
