#pragma once

#include <QList>
#include <QString>

#include "core/model/EntryClass.h"

// The web-entry bracket text that entry forms send: records opened by
// "JavaName:", each field a label ("JavaName:", "JavaEmail:", "JavaInfo1:" to
// "JavaInfo5:", "JavaTiebreaker:", "JavaData:"), its value and ":END". It
// arrives in e-mails, mailboxes, pasted text and online database rows.
//
// The online database panel and the import page use it the same way:
//   if (WebEntryText::Valid_Pool_File(text)) { reader.Import_Java_File(text); }
//   ... then EntryImports::commitWebEntries(pool, reader.take());
namespace WebEntryText {

// "JavaName:" in exactly this letter case, "JavaEmail:" and "JavaData:" in
// any, anywhere in the text.
bool Valid_Pool_File(const QString &text);

struct Staged {
    // The records kept, in order. Until the commit each entry's ID holds the
    // record's number in the whole read (counted from 0), skipped records
    // included, because every record uses up one ID of the pool.
    QList<EntryClass> entries;
    int records = 0;      // records read
    int duplicates = 0;   // records skipped as repeats of the record before them
    int clearedPicks = 0; // picks of teams the pool does not have, cleared
    QList<int> clearedIn; // the entries (indexes in entries) that had such picks
    int texts = 0;        // texts handed to Import_Java_File
};

// Reads records into a staging list for a pool of teamCount teams (element 0
// the no-team) and games games.
class Reader {
public:
    explicit Reader(int teamCount, int games = 67);

    // Reads every record of one text. A record equal to the one just before
    // it in the same text (letter case aside) is skipped.
    void Import_Java_File(const QString &text);
    // Reads one more part of the text last read (the next message of one
    // mailbox): its first record is compared with the last record before it.
    void continueText(const QString &text);

    const Staged &staged() const { return staged_; }
    Staged take();

private:
    void read(QStringView text);
    int teamCount_;
    int games_;
    QString previous_;
    Staged staged_;
};

} // namespace WebEntryText
