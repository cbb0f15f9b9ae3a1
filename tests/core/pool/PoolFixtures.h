#pragma once

#include <QFile>
#include <QString>

#include "core/model/EntryClass.h"
#include "core/pool/PoolDocument.h"
#include "core/store/FileClass.h"
#include "support/TestPaths.h"

// Shared fixtures of the main window tests.
namespace PoolFixtures {

// The text of a team list that ships with the application ("Teams_2014_Men").
inline QString teamsText(const QString &name) {
    QFile file(TestPaths::sourceDir() + QStringLiteral("/src/core/resources/teams/") + name +
               QStringLiteral(".tms"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// The results list "1,2,...": count fields, each the value given by f(game).
template <typename F> QString resultsText(int count, F f) {
    QStringList fields;
    for (int g = 1; g <= count; ++g)
        fields << QString::number(f(g));
    return fields.join(u',');
}

// Changes an entry of the pool through the document: a copy is edited and
// set whole (the pool is marked modified, its scores stale).
template <typename Edit> void editEntry(PoolDocument &doc, int index, Edit edit) {
    EntryClass entry = doc.entries().at(index);
    edit(entry);
    doc.SetEntry(index, entry);
}

// Gives an entry a score of the test's choosing, as derived state: the pool
// is read first (scored), and the score is kept until a change makes the
// scores stale again.
inline void setScore(PoolDocument &doc, int index, double score) {
    EntryClass entry = doc.entries().at(index);
    entry.score = score;
    doc.SetEntry(index, entry, PoolDocument::Stale::Nothing);
}

// Changes pool settings through the document (modified, scores stale).
template <typename Edit> void editSettings(PoolDocument &doc, Edit edit) {
    doc.changeSettings([&edit](FileClass &store) { edit(store); });
}

} // namespace PoolFixtures
