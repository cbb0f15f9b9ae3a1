#include "core/bracket/EntryCommands.h"

#include "core/mainwindow/PoolDocument.h"
#include "core/model/ModelGlobals.h"
#include "core/model/Possibilities.h"
#include "core/platform/BackgroundTask.h"

namespace EntryCommands {

int NewEntry(PoolDocument &doc, bool quickPick) {
    return doc.AddEntry(QStringLiteral("New Entry"), quickPick);
}

int DuplicateEntry(PoolDocument &doc, int index, const QString &shownName) {
    if (index < 0 || index >= doc.poolEntries.size())
        return -1;
    EntryClass copy;
    TallyhouseGlobals::CopyEntry(doc.poolEntries.at(index), copy);
    copy.ID = PoolDocument::getNextID(doc.fc);
    copy.name = shownName + QStringLiteral(" copy");
    doc.poolEntries.append(copy);
    Possibilities::poss_calculated = false;
    doc.SetSaved(false);
    emit doc.entriesChanged();
    return int(doc.poolEntries.size()) - 1;
}

void DeleteEntries(PoolDocument &doc, const QList<int> &indexes) {
    doc.DeleteEntries(indexes);
}

bool MarkBogus(PoolDocument &doc, const QList<int> &indexes) {
    QList<int> rows;
    for (int index : indexes)
        if (index >= 1 && index < doc.poolEntries.size())
            rows.append(index);
    const bool bogus = rows.isEmpty() ? false : !doc.poolEntries.at(rows.first()).bogus;
    for (int index : rows) {
        doc.poolEntries[index].bogus = bogus;
        doc.poolEntries[index].paid = bogus;
        BackgroundTask::yield();
    }
    doc.SetSaved(false);
    doc.scoresNeedUpdating = true;
    return bogus;
}

void MarkPaid(PoolDocument &doc, const QList<int> &indexes) {
    for (int index : indexes) {
        if (index >= 1 && index < doc.poolEntries.size())
            doc.poolEntries[index].paid = true;
        BackgroundTask::yield();
    }
    doc.SetSaved(false);
    doc.reportsNeedUpdating = true;
}

} // namespace EntryCommands
