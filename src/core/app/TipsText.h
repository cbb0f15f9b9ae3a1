#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include "core/styles/StyledText.h"

// The tips texts the tips window pages through ("TallyhouseTips.txt",
// "FTPManagerTips.txt", "WebFormHelp.txt"): tips separated by an empty line in
// a text with carriage-return (or carriage-return and line-feed) line ends,
// each tip one styled text as XML (XMLStyledText).
namespace TipsText {

// The tips of a text: line feeds removed, split at every two carriage
// returns in a row. Blank fields (a trailing empty line) are no tip.
QStringList split(const QString &data);

// The styled text of one tip (read by XMLStyledText); none when the tip is
// not such XML or holds no run.
std::optional<StyledText> styled(const QString &tip);

// A tip that is no styled text as it reads without its markup.
QString plainText(const QString &tip);

// The tip a window opens on: the stored counter modulo the number of tips,
// never negative (a damaged store may hold a negative counter); 0 without tips.
int firstTip(int storedCounter, int count);
// The tip after and before tip, wrapping around; 0 without tips.
int next(int tip, int count);
int previous(int tip, int count);
// "N of M" for tip index tip (the first of twelve reads "1 of 12"); "0 of 0"
// without tips.
QString counterText(int tip, int count);
// The counter stored when a window closes: one more than the stored one (back
// to 0 past the largest number a counter holds).
int advancedCounter(int storedCounter);

} // namespace TipsText
