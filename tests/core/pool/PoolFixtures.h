#pragma once

#include <QFile>
#include <QList>
#include <QString>

#include <random>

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

// A key/value text (lines ending in CR, LF or both) as a mail program that
// wraps lines longer than width characters sends it: each such line broken
// into pieces of width characters, each but the last ending in CR LF.
inline QString wrappedAt(const QString &text, qsizetype width) {
    QString out;
    qsizetype column = 0;
    for (const QChar c : text) {
        if (c == u'\r' || c == u'\n') {
            column = 0;
        } else if (column == width) {
            out += QStringLiteral("\r\n");
            column = 1;
        } else {
            ++column;
        }
        out += c;
    }
    return out;
}

// The real winners of the 2014 men's tournament, games 1 to 67 (element 0 unused).
inline QList<qint32> realResults2014() {
    QFile file(TestPaths::sourceDir() + QStringLiteral("/server/TournamentResults/Results_2014_Men.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<qint32> winners{0};
    for (const QString &field : QString::fromUtf8(file.readAll()).trimmed().split(u','))
        winners << field.toInt();
    return winners;
}

// A whole bracket chosen at random: each game's winner is one of the two
// teams the entry sent into it.
inline void randomBracket(EntryClass &e, std::mt19937 &random) {
    QList<qint32> slot(128, 0);
    for (int i = 1; i <= 64; ++i)
        slot[i] = i;
    for (int g = 1; g <= 63; ++g) {
        const qint32 winner = slot[2 * g - 1 + (random() % 2)];
        slot[64 + g] = winner;
        e.setPicks(g, winner);
    }
}

// A 2014 pool of entries ("Entry 0" on, every fourth a quick pick) with
// brackets chosen at random from seed, and the real results through lastGame
// (56: eight teams left), scored.
inline void makeRealPool2014(PoolDocument &doc, int entries, unsigned seed, int lastGame = 56) {
    doc.OpenNewFile(teamsText(QStringLiteral("Teams_2014_Men")));
    std::mt19937 random(seed);
    QList<EntryClass> list;
    for (int i = 0; i < entries; ++i) {
        EntryClass e = doc.blankEntry(QStringLiteral("Entry %1").arg(i), i % 4 == 3);
        randomBracket(e, random);
        e.tie = QString::number(100 + i);
        list << e;
    }
    doc.AddEntries(list);
    const QList<qint32> real = realResults2014();
    for (int g = 1; g <= lastGame; ++g)
        doc.SetPick(0, g, real.value(g));
    doc.rescore();
}

} // namespace PoolFixtures
