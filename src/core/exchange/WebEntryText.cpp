#include "core/exchange/WebEntryText.h"

#include <optional>

#include "core/exchange/ImportedText.h"
#include "core/store/Globals.h"

namespace WebEntryText {

namespace {
const QString kName = QStringLiteral("JavaName:");
const QString kEmail = QStringLiteral("JavaEmail:");
const QString kTiebreaker = QStringLiteral("JavaTiebreaker:");
const QString kData = QStringLiteral("JavaData:");
const QString kEnd = QStringLiteral(":END");

// The value of a label in a record: from just after the label's first
// occurrence to the first ":END" after it (the empty value when none follows);
// nothing when the record lacks the label.
std::optional<QString> value(QStringView record, QStringView label) {
    const qsizetype at = record.indexOf(label, 0, Qt::CaseInsensitive);
    if (at < 0)
        return std::nullopt;
    const qsizetype from = at + label.size();
    const qsizetype end = record.indexOf(kEnd, from, Qt::CaseInsensitive);
    if (end < 0)
        return QString();
    return record.mid(from, end - from).toString();
}
} // namespace

bool Valid_Pool_File(const QString &text) {
    return text.contains(kName, Qt::CaseSensitive) && text.contains(kEmail, Qt::CaseInsensitive) &&
           text.contains(kData, Qt::CaseInsensitive);
}

Reader::Reader(int teamCount, int games) : teamCount_(teamCount), games_(games) {}

void Reader::Import_Java_File(const QString &text) {
    previous_.clear();
    ++staged_.texts;
    read(text);
}

void Reader::continueText(const QString &text) {
    read(text);
}

Staged Reader::take() {
    Staged out = std::move(staged_);
    staged_ = Staged();
    previous_.clear();
    return out;
}

void Reader::read(QStringView text) {
    qsizetype at = text.indexOf(kName, 0, Qt::CaseInsensitive);
    while (at >= 0) {
        const qsizetype next = text.indexOf(kName, at + kName.size(), Qt::CaseInsensitive);
        const QStringView record = text.mid(at, next < 0 ? text.size() - at : next - at);
        at = next;

        EntryClass entry(games_);
        entry.name = Globals::Strip_Returns(value(record, kName).value_or(QString()));
        entry.email = Globals::Strip_All(value(record, kEmail).value_or(QString()));
        QString combined = entry.name + entry.email;
        for (int k = 1; k <= 5; ++k) {
            if (const auto info = value(record, QStringLiteral("JavaInfo%1:").arg(k))) {
                entry.info[k - 1] = *info;
                combined += *info;
            }
        }
        if (const auto tie = value(record, kTiebreaker)) {
            entry.tie = Globals::Strip_All(*tie);
            combined += entry.tie;
        }
        const QString picks = Globals::Strip_All(value(record, kData).value_or(QString()));
        combined += picks;
        int g = 1;
        for (QStringView item : QStringView(picks).split(u',')) {
            if (g > games_)
                break;
            entry.picksArray[g++] = Globals::ValInt(item);
        }
        entry.ID = staged_.records++;

        const bool repeat = combined.compare(previous_, Qt::CaseInsensitive) == 0;
        previous_ = combined;
        if (repeat) {
            ++staged_.duplicates;
            continue;
        }
        const int cleared = ImportedText::clearUnknownPicks(entry, teamCount_);
        if (cleared > 0)
            staged_.clearedIn.append(int(staged_.entries.size()));
        staged_.clearedPicks += cleared;
        // The name and tiebreaker lose their line breaks and TABs, as their values did above.
        ImportedText::cleanEntrant(entry, ImportedText::Breaks::Remove);
        staged_.entries.append(std::move(entry));
    }
}

} // namespace WebEntryText
