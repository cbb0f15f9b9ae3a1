#pragma once

#include <QIODevice>

// A write-only device that accepts a given number of bytes and then fails,
// as a full disk does.
class FailingDevice : public QIODevice {
public:
    explicit FailingDevice(qint64 failAfter) : failAfter_(failAfter) { open(QIODevice::WriteOnly); }

    QByteArray written;

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 len) override {
        const qint64 room = failAfter_ - written.size();
        if (room <= 0) {
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        const qint64 n = qMin(room, len);
        written.append(data, n);
        return n;
    }

private:
    qint64 failAfter_;
};
