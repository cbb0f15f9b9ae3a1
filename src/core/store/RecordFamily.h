#pragma once

#include <QList>
#include <QString>

#include "core/platform/BackgroundTask.h"
#include "core/store/FileClass.h"

// Reading and writing an array family of records ("K NElements", "K(0)" ...)
// for the codecs of the records kept in a store.
namespace RecordFamily {

// Collects the malformed records of one array read into one message.
struct ProblemLog {
    int count = 0;
    QString first;

    void add(const QString &text) {
        if (count++ == 0)
            first = text;
    }
    void report(QString *problem) const {
        if (!problem || count == 0)
            return;
        *problem = count == 1
                       ? first
                       : first + QStringLiteral(" %1 more records are damaged likewise.").arg(count - 1);
    }
};

// Reads elements 0 to upperBound of an array family, one record each.
template <typename Record, typename ReadOne>
QList<Record> readElements(const QString &key, qint32 upperBound, ReadOne readOne) {
    QList<Record> read;
    read.reserve(upperBound + 1);
    for (qint32 i = 0; i <= upperBound; ++i) {
        read.append(readOne(FileClass::elementKey(key, i)));
        BackgroundTask::yield();
    }
    return read;
}

// Writes an array family over an older one whose upper bound was
// oldUpperBound, removing the surplus old elements from the last one down.
template <typename Record, typename RemoveOne, typename WriteOne>
void writeElements(FileClass &store, const QString &key, qint32 oldUpperBound, const QList<Record> &records,
                   RemoveOne removeOne, WriteOne writeOne) {
    const qint32 newUpperBound = qint32(records.size()) - 1;
    for (qint32 i = oldUpperBound; i > newUpperBound; --i) {
        removeOne(FileClass::elementKey(key, i));
        BackgroundTask::yield();
    }
    store.SetInteger(FileClass::countKey(key), newUpperBound);
    for (qsizetype i = 0; i < records.size(); ++i) {
        writeOne(FileClass::elementKey(key, i), records.at(i));
        BackgroundTask::yield();
    }
}

} // namespace RecordFamily
