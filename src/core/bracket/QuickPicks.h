#pragma once

#include <QList>
#include <QString>

class BracketTopology;
class EntryClass;
class PoolDocument;
class Progress;
class QRandomGenerator;

// Quick picks: new entries whose brackets are filled at random, modelled on
// template entries (the selected entries, or The Results).
namespace QuickPicks {

// The most brackets one batch makes (templates times number): a larger batch
// is refused before anything is made.
inline constexpr qint64 kMaxBrackets = 10000;

inline constexpr const char kDefaultFormat[] = " (QPnn)";
inline constexpr const char kFormatMessage[] = "Format must contain 'nn' within the text.";

// The templates for the entries of the selected rows, given in the list's row
// order (row 0, The Results, is entry 0): none selected gives The Results; one
// gives that entry; several give the entries other than The Results in row
// order, then The Results when its row is among them. Indexes that name no
// entry are dropped.
QList<int> templatesFor(const QList<int> &selectedEntries, int entryCount);

// The number typed in the sheet: digits and points, read as far as it is a
// number and rounded down; empty or unreadable is 0.
qint64 parseNumber(const QString &text);
// Empty when a batch of total brackets may be made, else the message to show.
QString countProblem(qint64 total);
// True when the format holds "nn" (letter case aside).
bool formatIsValid(const QString &format);
// The format with its first "nn" (letter case aside) replaced by k, padded
// with zeros to the number of digits of n.
QString suffix(const QString &format, qint64 k, qint64 n);

// Fills target's picks and tiebreaker at random. Games are filled in order
// (play-in games, then 1-63), each from the two teams that reached it in the
// new bracket. With randomizeAll false, a game the template picked keeps the
// template's team (as a counting pick) when that team reached the game here;
// every other game is an even draw. The tiebreaker is drawn from 50 to 250.
void GenerateZiviRaz(EntryClass &target, const EntryClass &templateEntry, bool randomizeAll,
                     const BracketTopology &topology, QRandomGenerator &random);

struct Options {
    QString name;   // used with one template
    QString email;  // used with one template
    QString number; // the sheet's number text
    bool randomizeAll = true;
    QString format = QString::fromLatin1(kDefaultFormat);
};

struct Outcome {
    int made = 0;
    int firstNew = -1; // index of the first new entry, -1 when none was made
    QString problem;   // set when the batch was refused
};

// The batch: for each template in turn, number new quick-pick entries (named
// from the template or the options, with the template's info texts), then all
// scores once. Stores the format under "ZiviRaz Name Format". The progress
// window (may be null) shows "Creating N ZiviRazs..." in at most 20 steps;
// its cancel ends the current template's brackets.
Outcome GenerateZiviRazs(PoolDocument &pool, const QList<int> &templates, const Options &options,
                         QRandomGenerator &random, Progress *progress);

} // namespace QuickPicks
