/*
 * Builds a tab-separated export of pool entries: a header row of column titles, then one line per
 * entry with its fields, its picks as team names and a last cell of signed team IDs. Every free
 * text goes through appendCell so that it stays within one cell. exportText assembles the whole
 * text with cancel and progress checks, and write and writeFile send its UTF-8 bytes to a device
 * or a file.
 */
#include "core/exchange/EntryTabText.h"

#include <QIODevice>

#include <cstdlib>

#include "core/exchange/ExportFile.h"
#include "core/model/EntryClass.h"
#include "core/model/PoolSettings.h"
#include "core/model/TeamClass.h"
#include "core/store/FileClass.h"
#include "core/store/Globals.h"

namespace EntryTabText {

namespace {
constexpr QChar kTab = u'\t';
constexpr QChar kLineEnd = u'\n';

// A text as one cell: a TAB or line end would split the line, so each
// becomes one blank.
void appendCell(QString &line, const QString &text) {
    // A first pass looks for any TAB or line end, so a text without one is appended whole; for
    // example, "a\r\nb" becomes "a b" and "a\r\rb" becomes "a  b".
    const qsizetype n = text.size();
    qsizetype i = 0;
    for (; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == kTab || c == u'\r' || c == u'\n')
            break;
    }
    if (i == n) {
        line.append(text);
        return;
    }
    line.append(QStringView(text).left(i));
    for (; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
            continue; // CR LF is one line end: its LF makes the blank
        line.append(c == kTab || c == u'\r' || c == u'\n' ? QChar(u' ') : c);
    }
}

const TeamClass &teamOf(const QList<TeamClass> &teams, qint32 pick) {
    static const TeamClass noTeam;
    // A negative pick names the same team as its absolute value; an index past the list yields the
    // default-built noTeam.
    const qint32 index = std::abs(pick);
    return index < teams.size() ? teams.at(index) : noTeam;
}
} // namespace

QStringList headerNames(const FileClass &store, int games) {
    QStringList names;
    // 1 ID + 7 field names + 6 fixed titles + one title per game + 2 last titles = 16 + games.
    names.reserve(16 + games);
    names << QStringLiteral("Unique ID");
    for (int i = 0; i <= 6; ++i)
        names << PoolSettings::entryFieldNames.get(store, i);
    names << QStringLiteral("Paid") << QStringLiteral("ZiviRaz") << QStringLiteral("Bogus")
          << QStringLiteral("Score") << QStringLiteral("Upset Pts") << QStringLiteral("Best Score");
    for (int g = 1; g <= games; ++g)
        names << QStringLiteral("Pick ") + QString::number(g);
    // not a setting key: a column title
    names << QStringLiteral("Tiebreaker") << QStringLiteral("PickIDs");
    return names;
}

QString CreateImportExportHeader(const FileClass &store, int games) {
    QString header;
    const QStringList names = headerNames(store, games);
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (i > 0)
            header.append(kTab);
        appendCell(header, names.at(i));
    }
    return header;
}

QString Export_Entry(const EntryClass &entry, const QList<TeamClass> &teams) {
    QString line;
    line.reserve(1024);
    line.append(QString::number(entry.ID)).append(kTab);
    appendCell(line, entry.name);
    line.append(kTab);
    appendCell(line, entry.email);
    line.append(kTab);
    for (const QString &info : entry.info) {
        appendCell(line, info);
        line.append(kTab);
    }
    line.append(Globals::boolString(entry.paid)).append(kTab);
    line.append(Globals::boolString(entry.ziviRaz)).append(kTab);
    line.append(Globals::boolString(entry.bogus)).append(kTab);
    line.append(Globals::Str(entry.score)).append(kTab);
    line.append(Globals::Str(entry.upsetsScore)).append(kTab);
    line.append(Globals::Str(entry.bestScore)).append(kTab);
    // picksArray is read from index 1 through UBoundPicks, so index 0 is not exported.
    const int games = entry.UBoundPicks();
    for (int g = 1; g <= games; ++g) {
        appendCell(line, teamOf(teams, entry.picksArray.at(g)).name);
        line.append(kTab);
    }
    appendCell(line, entry.tie);
    line.append(kTab);
    for (int g = 1; g <= games; ++g) {
        if (g > 1)
            line.append(u',');
        const qint32 pick = entry.picksArray.at(g);
        const qint32 id = teamOf(teams, pick).ID;
        // Each ID takes the sign of its pick: pick -3, whose team at index 3 has ID 12, writes
        // -12.
        line.append(QString::number(pick < 0 ? -id : id));
    }
    return line;
}

QString exportText(const FileClass &store, const QList<EntryClass> &entries, const QList<TeamClass> &teams,
                   const ImportControl &control) {
    // The header's pick columns follow the first entry's pick count, or 67 when there are no
    // entries.
    const int games = entries.isEmpty() ? 67 : entries.at(0).UBoundPicks();
    QString text = CreateImportExportHeader(store, games);
    text.append(kLineEnd);
    text.reserve(text.size() + entries.size() * 900);
    const qsizetype count = entries.size();
    // Rows start at index 1, so entry 0 is not written; progress runs as i of count - 1, e.g. 1 to
    // 10 of 10 for 11 entries.
    for (qsizetype i = 1; i < count; ++i) {
        // A cancel returns an empty text, dropping the rows built so far.
        if (control.canceled())
            return QString();
        text.append(Export_Entry(entries.at(i), teams)).append(kLineEnd);
        control.report(i, count - 1);
    }
    return text;
}

bool write(QIODevice *device, const QString &text, QString *error) {
    const QByteArray bytes = text.toUtf8();
    qint64 done = 0;
    // device->write may accept fewer bytes than offered, so the loop continues from where it
    // stopped; a return of 0 or -1 ends it as a failure rather than looping forever.
    while (done < bytes.size()) {
        const qint64 n = device->write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0) {
            if (error)
                *error = device->errorString();
            return false;
        }
        done += n;
    }
    return true;
}

bool writeFile(const QString &path, const QString &text, QString *error) {
    return ExportFile::save(
        path, [&text](QIODevice *device, QString *reason) { return write(device, text, reason); }, error);
}

} // namespace EntryTabText
