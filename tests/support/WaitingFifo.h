#pragma once

#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// A FIFO made at a name, for tests that a road never waits on one. Should the
// road open it and wait for a writer, a watcher opens the write end after a
// bounded wait (and again each time it finds a reader waiting), so that the
// road goes on, reading nothing, and the test fails instead of hanging:
// waited() says so. A road that never opens the FIFO, or opens it without
// waiting and closes it, leaves waited() false however long it runs.
class WaitingFifo {
public:
    explicit WaitingFifo(const QString &path, std::chrono::milliseconds patience = std::chrono::seconds(15))
        : path_(QFile::encodeName(path)) {
        made_ = ::mkfifo(path_.constData(), 0600) == 0;
        if (!made_)
            return;
        watcher_ = std::thread([this, patience] {
            std::unique_lock<std::mutex> lock(mutex_);
            if (stopped_.wait_for(lock, patience, [this] { return stop_; }))
                return;
            while (!stop_) {
                // Only a reader that waits lets the write end open at once.
                const int fd = ::open(path_.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    waited_ = true;
                    ::close(fd);
                }
                stopped_.wait_for(lock, std::chrono::milliseconds(20), [this] { return stop_; });
            }
        });
    }
    ~WaitingFifo() { stop(); }
    WaitingFifo(const WaitingFifo &) = delete;
    WaitingFifo &operator=(const WaitingFifo &) = delete;

    bool made() const { return made_; }
    // A road opened the FIFO and waited on it until the watcher let it go.
    bool waited() const { return waited_; }
    // Whether a FIFO is still at the name.
    bool stillThere() const {
        struct stat info {};
        return ::lstat(path_.constData(), &info) == 0 && S_ISFIFO(info.st_mode);
    }
    void stop() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        stopped_.notify_all();
        if (watcher_.joinable())
            watcher_.join();
    }

private:
    QByteArray path_;
    bool made_ = false;
    std::atomic<bool> waited_{false};
    std::mutex mutex_;
    std::condition_variable stopped_;
    bool stop_ = false;
    std::thread watcher_;
};
