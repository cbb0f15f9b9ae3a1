/*
 * Turns the pool's entry list into the mail page's rows and a lookup from ID to index. Both start
 * at index 1, skipping the entry the header calls The Results.
 */
#include "core/mail/EntrantRows.h"

#include "core/model/EntryClass.h"
#include "core/platform/BackgroundTask.h"

QString EntrantRow::status() const {
    return paid ? QStringLiteral("Paid") : QStringLiteral("Not Paid");
}

namespace EntrantRows {

QList<EntrantRow> build(const QList<EntryClass> &entries, int display) {
    QList<EntrantRow> rows;
    for (qsizetype i = 1; i < entries.size(); ++i) {
        const EntryClass &e = entries.at(i);
        const bool admitted =
            display == All || (display == PaidOnly && e.paid) || (display == UnpaidOnly && !e.paid);
        if (admitted)
            rows.append(EntrantRow{e.ID, e.name, e.email, e.paid, e.bogus});
        BackgroundTask::yield();
    }
    return rows;
}

QHash<qint32, int> indexById(const QList<EntryClass> &entries) {
    QHash<qint32, int> out;
    for (qsizetype i = 1; i < entries.size(); ++i)
        out.insert(entries.at(i).ID, int(i));
    return out;
}

} // namespace EntrantRows
