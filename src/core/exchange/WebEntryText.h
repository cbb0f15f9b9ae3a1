#pragma once

#include <QList>
#include <QString>

#include "core/model/EntryClass.h"

// The web-entry bracket text that entry forms send: records opened by
// "JavaName:", each field a label ("JavaName:", "JavaEmail:", "JavaInfo1:" to
// "JavaInfo5:", "JavaTiebreaker:", "JavaData:"), its value and ":END", the
// labels in any ASCII letter case (RecordLabels). It arrives in e-mails,
// mailboxes, pasted text and online database rows.
//
// The online database panel and the import page use it the same way:
//   if (WebEntryText::Valid_Pool_File(text)) { reader.Import_Java_File(text); }
//   ... then EntryImports::commitWebEntries(pool, reader.take());
namespace WebEntryText {

// "JavaName:" in exactly this letter case, "JavaEmail:" and "JavaData:" in
// any ASCII letter case, anywhere in the text.
bool Valid_Pool_File(const QString &text);

// A record refused whole because one of its fields holds a record label (a
// second record typed into a field): reading it would make two entries of
// one bracket or give one entrant's picks to another.
struct Refusal {
    int record = 0;  // its number in the whole read, as Staged's IDs count
    QString name;    // its name as far as it can be read, cleaned as a name
    QString caption; // the field that holds the label: "Name", "E-mail", "Info 1" ...
    QString label;   // the label as it stands in the field
};

// What the web server says of a field that holds a label:
// caption + " cannot hold the text \"" + label + "\"."
QString labelMessage(const QString &caption, const QString &label);

struct Staged {
    // The records kept, in order. Until the commit each entry's ID holds the
    // record's number in the whole read (counted from 0), skipped records
    // included, because every record uses up one ID of the pool.
    QList<EntryClass> entries;
    int records = 0;        // records read
    int duplicates = 0;     // records skipped as repeats of the record before them
    int clearedPicks = 0;   // picks of teams the pool does not have, cleared
    QList<int> clearedIn;   // the entries (indexes in entries) that had such picks
    int texts = 0;          // texts handed to Import_Java_File
    QList<Refusal> refused; // records refused whole, in order
};

// Reads records into a staging list for a pool of teamCount teams (element 0
// the no-team) and games games.
class Reader {
public:
    explicit Reader(int teamCount, int games = 67);

    // Reads every record of one text. A record equal to the one just before
    // it in the same text (letter case aside) is skipped. A field's value
    // runs from its label to the next ":END"; a record with a label inside a
    // value (a label after it, before that ":END", or no ":END" at all) is
    // refused whole, the labels inside its values included, so a record
    // typed into a field never becomes an entry of its own.
    void Import_Java_File(const QString &text);
    // Reads one more part of the text last read (the next message of one
    // mailbox): its first record is compared with the last record before it.
    void continueText(const QString &text);

    const Staged &staged() const { return staged_; }
    Staged take();

private:
    void read(QStringView text);
    void keep(EntryClass entry, const QString &combined);
    int teamCount_;
    int games_;
    QString previous_;
    bool afterRefusal_ = false; // the record before was refused: nothing to repeat
    Staged staged_;
};

} // namespace WebEntryText
