#include "core/exchange/WebEntryText.h"

#include <optional>

#include <QRegularExpression>

#include "core/exchange/ImportedText.h"
#include "core/exchange/RecordLabels.h"
#include "core/store/Globals.h"

namespace WebEntryText {

namespace {
const QString kName = QStringLiteral("JavaName:");
const QString kEmail = QStringLiteral("JavaEmail:");
const QString kData = QStringLiteral("JavaData:");

// The fields of a record, by index: the name, the e-mail, the five info
// fields, the tiebreaker and the picks.
constexpr int kNameField = 0;
constexpr int kEmailField = 1;
constexpr int kInfoField = 2; // info 1; info k is kInfoField + k - 1
constexpr int kTieField = 7;
constexpr int kDataField = 8;
constexpr int kFields = 9;
constexpr int kEnd = -1; // the token ":END"

// A label or ":END" where it stands in the text.
struct Token {
    qsizetype at;
    qsizetype end;
    int field; // a field index, or kEnd
};

// Every label and ":END" of the text, in any ASCII letter case, in order.
QList<Token> tokens(QStringView text) {
    static const QRegularExpression pattern(RecordLabels::pattern());
    QList<Token> out;
    QRegularExpressionMatchIterator it = pattern.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // The letter after "Java" tells the labels apart; an info label's digit follows "JavaInfo".
        const QStringView found = m.capturedView(0);
        int field = kEnd;
        if (found.size() > 4) {
            const char16_t letter = found.at(4).unicode() | 0x20;
            field = letter == u'n'   ? kNameField
                    : letter == u'e' ? kEmailField
                    : letter == u'i' ? kInfoField + found.at(8).digitValue() - 1
                    : letter == u't' ? kTieField
                                     : kDataField;
        }
        out.append({m.capturedStart(0), m.capturedEnd(0), field});
    }
    return out;
}

// One record as its fields stand in the text: each field's first value, and
// the first label that stands inside a value, with the field that holds it.
struct Parsed {
    std::optional<QStringView> values[kFields];
    QStringView nameHead; // the opening name up to the first label or ":END" after it
    QStringView inside;   // empty: no label stands inside a value
    int holder = kNameField;
};

// Reads the record that opens at tokens[i] (a "JavaName:") and moves i past it.
Parsed parseRecord(QStringView text, const QList<Token> &list, qsizetype &i) {
    Parsed rec;
    const qsizetype n = list.size();
    const Token &opening = list.at(i);
    rec.nameHead = text.mid(opening.end, (i + 1 < n ? list.at(i + 1).at : text.size()) - opening.end);
    bool first = true;
    while (i < n) {
        const Token &label = list.at(i);
        if (label.field == kEnd) { // a stray ":END" between fields
            ++i;
            continue;
        }
        if (label.field == kNameField && !first)
            break; // the next record
        first = false;
        qsizetype k = i + 1;
        for (; k < n && list.at(k).field != kEnd; ++k) {
            if (rec.inside.isEmpty()) {
                rec.inside = text.mid(list.at(k).at, list.at(k).end - list.at(k).at);
                rec.holder = label.field;
            }
        }
        // A value that no ":END" closes is empty.
        const QStringView value = k < n ? text.mid(label.end, list.at(k).at - label.end) : QStringView();
        if (!rec.values[label.field])
            rec.values[label.field] = value;
        i = k + 1;
    }
    return rec;
}

QString valueText(const std::optional<QStringView> &value) {
    return value ? value->toString() : QString();
}

QString caption(int field) {
    if (field >= kInfoField && field < kTieField)
        return QStringLiteral("Info ") + QString::number(field - kInfoField + 1);
    switch (field) {
    case kNameField:
        return QStringLiteral("Name");
    case kEmailField:
        return QStringLiteral("E-mail");
    case kTieField:
        // not a setting key: the field's caption, as the web server names it
        return QStringLiteral("Tiebreaker");
    default:
        return QStringLiteral("Picks");
    }
}
} // namespace

QString labelMessage(const QString &caption, const QString &label) {
    return caption + QStringLiteral(" cannot hold the text \"") + label + QStringLiteral("\".");
}

bool Valid_Pool_File(const QString &text) {
    // "Any letter case" is ASCII letter case, as the labels are read.
    static const QRegularExpression email(RecordLabels::anyCase(kEmail));
    static const QRegularExpression data(RecordLabels::anyCase(kData));
    return text.contains(kName, Qt::CaseSensitive) && text.contains(email) && text.contains(data);
}

Reader::Reader(int teamCount, int games) : teamCount_(teamCount), games_(games) {}

void Reader::Import_Java_File(const QString &text) {
    previous_.clear();
    afterRefusal_ = false;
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
    afterRefusal_ = false;
    return out;
}

void Reader::read(QStringView text) {
    const QList<Token> list = tokens(text);
    qsizetype i = 0;
    while (i < list.size() && list.at(i).field != kNameField)
        ++i; // whatever stands before the first record is not read
    while (i < list.size()) {
        const Parsed rec = parseRecord(text, list, i);
        const int number = staged_.records++;
        if (!rec.inside.isEmpty()) {
            staged_.refused.append(
                {number,
                 ImportedText::entrantField(Globals::Strip_Returns(rec.nameHead.toString()),
                                            ImportedText::kMaxName, ImportedText::Breaks::Remove)
                     .simplified(),
                 caption(rec.holder), rec.inside.toString()});
            afterRefusal_ = true;
            continue;
        }
        EntryClass entry(games_);
        entry.name = Globals::Strip_Returns(valueText(rec.values[kNameField]));
        entry.email = Globals::Strip_All(valueText(rec.values[kEmailField]));
        QString combined = entry.name + entry.email;
        for (int k = 0; k < 5; ++k) {
            if (const auto &info = rec.values[kInfoField + k]) {
                entry.info[k] = info->toString();
                combined += entry.info[k];
            }
        }
        if (rec.values[kTieField]) {
            entry.tie = Globals::Strip_All(valueText(rec.values[kTieField]));
            combined += entry.tie;
        }
        const QString picks = Globals::Strip_All(valueText(rec.values[kDataField]));
        combined += picks;
        int g = 1;
        for (QStringView item : QStringView(picks).split(u',')) {
            if (g > games_)
                break;
            entry.picksArray[g++] = Globals::ValInt(item);
        }
        entry.ID = number;
        keep(std::move(entry), combined);
    }
}

void Reader::keep(EntryClass entry, const QString &combined) {
    const bool repeat = !afterRefusal_ && combined.compare(previous_, Qt::CaseInsensitive) == 0;
    previous_ = combined;
    afterRefusal_ = false;
    if (repeat) {
        ++staged_.duplicates;
        return;
    }
    const int cleared = ImportedText::clearUnknownPicks(entry, teamCount_);
    if (cleared > 0)
        staged_.clearedIn.append(int(staged_.entries.size()));
    staged_.clearedPicks += cleared;
    // The name and tiebreaker lose their line breaks and TABs, as their values did above.
    ImportedText::cleanEntrant(entry, ImportedText::Breaks::Remove);
    staged_.entries.append(std::move(entry));
}

} // namespace WebEntryText
