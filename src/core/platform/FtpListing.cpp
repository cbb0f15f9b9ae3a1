/*
 * Turns the raw bytes of a folder listing into FtpListItem entries and answers lookups on the
 * result. parse splits the text into lines, hands each line to the MLSD reader or, for a plain
 * listing, tries the Unix, DOS and MLSD readers in that order, and keeps an entry only when its
 * name passes acceptableName. Each reader clears the item only after its own line matches, so a
 * failed attempt leaves the item untouched for the next reader. FtpListing then offers a search by
 * exact name and a copy without the dot entries.
 */
#include "core/platform/FtpListing.h"

#include <QRegularExpression>
#include <QStringList>

#include "core/platform/FtpModule.h"

// Kind::Other falls out of the switch and gives an empty string, as does any value the switch does
// not name.
QString FtpListItem::Type() const {
    switch (kind) {
    case Kind::File:
        return QStringLiteral("File");
    case Kind::Directory:
        return QStringLiteral("Directory");
    case Kind::Link:
        return QStringLiteral("Link");
    case Kind::Other:
        break;
    }
    return QString();
}

// Linear search that returns the first entry with this exact, case-sensitive name; the pointer
// points into items and is only good while this listing lives unchanged.
const FtpListItem *FtpListing::find(const QString &name) const {
    for (const FtpListItem &item : items)
        if (item.Name == name)
            return &item;
    return nullptr;
}

// Keeps Path so the copy still names the folder it came from; "." and ".." are dropped too, since
// they begin with a dot.
FtpListing FtpListing::VisibleFiles() const {
    FtpListing visible;
    visible.Path = Path;
    for (const FtpListItem &item : items)
        if (!item.Name.startsWith(QLatin1Char('.')))
            visible.items.append(item);
    return visible;
}

namespace FtpListParser {

namespace {

// Matches only the first three letters, ignoring case, so "Mar" and "MARCH" both give 3; an
// unknown word gives 0, because indexOf returns -1, and the caller then leaves the date unset.
int monthNumber(const QString &abbreviation) {
    static const QStringList months = {QStringLiteral("jan"), QStringLiteral("feb"), QStringLiteral("mar"),
                                       QStringLiteral("apr"), QStringLiteral("may"), QStringLiteral("jun"),
                                       QStringLiteral("jul"), QStringLiteral("aug"), QStringLiteral("sep"),
                                       QStringLiteral("oct"), QStringLiteral("nov"), QStringLiteral("dec")};
    return int(months.indexOf(abbreviation.left(3).toLower())) + 1;
}

// "." and ".." from MLSD cdir and pdir entries pass this check, since they hold no "/".
bool acceptableName(const QString &name) {
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && FtpModule::IsSafeCommandText(name);
}

} // namespace

bool parseMlsdLine(const QString &line, FtpListItem &item) {
    // "fact=value;fact=value; name": the name follows the first space.
    const qsizetype space = line.indexOf(QLatin1Char(' '));
    // A line that begins with a space, or has none, or has no "=" before its first space, is not
    // MLSD, so the other readers can still try it.
    if (space <= 0 || !line.left(space).contains(QLatin1Char('=')))
        return false;
    item = FtpListItem();
    item.Name = line.mid(space + 1);
    const QStringList facts = line.left(space).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    bool typed = false;
    for (const QString &fact : facts) {
        const qsizetype eq = fact.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString key = fact.left(eq).toLower();
        const QString value = fact.mid(eq + 1);
        if (key == QLatin1String("type")) {
            typed = true;
            const QString v = value.toLower();
            if (v == QLatin1String("file"))
                item.kind = FtpListItem::Kind::File;
            else if (v == QLatin1String("dir") || v == QLatin1String("cdir") || v == QLatin1String("pdir"))
                item.kind = FtpListItem::Kind::Directory;
            else if (v.startsWith(QLatin1String("os.unix=slink")) ||
                     v.startsWith(QLatin1String("os.unix=symlink")))
                item.kind = FtpListItem::Kind::Link;
            else
                item.kind = FtpListItem::Kind::Other;
            // The server's own name for the current and parent folder is replaced so callers see
            // them as "." and "..".
            if (v == QLatin1String("cdir"))
                item.Name = QStringLiteral(".");
            else if (v == QLatin1String("pdir"))
                item.Name = QStringLiteral("..");
        } else if (key == QLatin1String("size") || key == QLatin1String("sizd")) {
            // A value that does not parse, or a negative one, leaves Size at 0.
            bool ok = false;
            const double size = value.toDouble(&ok);
            if (ok && size >= 0)
                item.Size = size;
        } else if (key == QLatin1String("modify")) {
            // Only the fourteen digits up to the seconds are read, so a fractional part such as
            // ".123" is ignored; the time is taken as UTC.
            QDateTime t = QDateTime::fromString(value.left(14), QStringLiteral("yyyyMMddHHmmss"));
            if (t.isValid()) {
                t.setTimeSpec(Qt::UTC);
                item.LastModified = t;
            }
        }
    }
    // A line without a type fact counts as unread even when its other facts parsed.
    return typed;
}

bool parseUnixLine(const QString &line, FtpListItem &item, const QDateTime &now) {
    // "drwxr-xr-x 2 owner group 4096 Mar 14 12:00 name" (owner or group may
    // be missing); a link reads "name -> target".
    static const QRegularExpression re(
        QStringLiteral("^([-dlbcps])[-rwxsStTlL+.@]{9,10}\\S*\\s+(?:\\d+\\s+)?(?:\\S+\\s+){0,2}?(\\d+)\\s+"
                       "([A-Za-z]{3})\\s+(\\d{1,2})\\s+(\\d{1,2}:\\d{2}|\\d{4})\\s(.+)$"));
    const QRegularExpressionMatch m = re.match(line);
    if (!m.hasMatch())
        return false;
    item = FtpListItem();
    const QChar type = m.captured(1).at(0);
    item.kind = type == QLatin1Char('-')   ? FtpListItem::Kind::File
                : type == QLatin1Char('d') ? FtpListItem::Kind::Directory
                : type == QLatin1Char('l') ? FtpListItem::Kind::Link
                                           : FtpListItem::Kind::Other;
    // Capture 2 is the size column, digits only; capture 6 is everything after the single space
    // that follows the year or time.
    item.Size = m.captured(2).toDouble();
    const int month = monthNumber(m.captured(3));
    const int day = m.captured(4).toInt();
    const QString yearOrTime = m.captured(5);
    QString name = m.captured(6);
    // Some servers pad the time column with a second space.
    if (name.startsWith(QLatin1Char(' ')) && !yearOrTime.contains(QLatin1Char(':')))
        name = name.mid(1);
    if (item.IsLink()) {
        // Only an arrow after the first character cuts the name, so a name that itself begins with
        // " -> " is kept whole.
        const qsizetype arrow = name.indexOf(QLatin1String(" -> "));
        if (arrow > 0)
            name = name.left(arrow);
    }
    item.Name = name;
    // Month 0 means the month word was not recognised, and LastModified stays invalid.
    if (month > 0) {
        const QDateTime reference = now.isValid() ? now : QDateTime::currentDateTimeUtc();
        if (yearOrTime.contains(QLatin1Char(':'))) {
            // Within the last six months: the year is this one or the last.
            int year = reference.date().year();
            const QTime time = QTime::fromString(yearOrTime, QStringLiteral("H:mm"));
            QDateTime t(QDate(year, month, day), time, Qt::UTC);
            // With now in early January, "Dec 30 12:00" first gets this year's December 30, which
            // lies more than two days ahead of now, so last year is used; the two days allow for a
            // server clock that runs slightly ahead.
            if (t.isValid() && t > reference.addDays(2))
                t = QDateTime(QDate(year - 1, month, day), time, Qt::UTC);
            item.LastModified = t;
        } else {
            // A line that shows a year and no time gets midnight UTC of that day.
            item.LastModified = QDateTime(QDate(yearOrTime.toInt(), month, day), QTime(0, 0), Qt::UTC);
        }
    }
    return true;
}

bool parseDosLine(const QString &line, FtpListItem &item) {
    // "03-14-24  12:00PM       <DIR>          name" or "... 1234 name".
    static const QRegularExpression re(QStringLiteral(
        "^(\\d{2})-(\\d{2})-(\\d{2,4})\\s+(\\d{1,2}):(\\d{2})\\s*([AaPp][Mm])?\\s+(<DIR>|\\d+)\\s+(.+)$"));
    const QRegularExpressionMatch m = re.match(line);
    if (!m.hasMatch())
        return false;
    item = FtpListItem();
    int year = m.captured(3).toInt();
    // Two digits get a century: 24 becomes 24 + 2000, 98 becomes 98 + 1900.
    if (m.captured(3).size() == 2)
        year += year < 70 ? 2000 : 1900;
    int hour = m.captured(4).toInt();
    const QString half = m.captured(6).toUpper();
    // 1PM becomes 13 and 12AM becomes 0, while 12PM stays 12; without AM or PM the hour is taken
    // as a 24-hour value.
    if (half == QLatin1String("PM") && hour < 12)
        hour += 12;
    else if (half == QLatin1String("AM") && hour == 12)
        hour = 0;
    item.LastModified = QDateTime(QDate(year, m.captured(1).toInt(), m.captured(2).toInt()),
                                  QTime(hour, m.captured(5).toInt()), Qt::UTC);
    if (m.captured(7) == QLatin1String("<DIR>")) {
        item.kind = FtpListItem::Kind::Directory;
    } else {
        item.kind = FtpListItem::Kind::File;
        item.Size = m.captured(7).toDouble();
    }
    item.Name = m.captured(8);
    return true;
}

QList<FtpListItem> parse(const QByteArray &listing, const QString &folder, bool mlsd, const QDateTime &now) {
    QList<FtpListItem> items;
    const QString text = QString::fromUtf8(listing);
    // Lines end in CR LF or LF; a CR inside a line stays and makes the name unsafe.
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Lines that hold only spaces, such as the empty piece after a final LF, are skipped
        // before any reader sees them.
        if (line.trimmed().isEmpty())
            continue;
        FtpListItem item;
        const bool read =
            mlsd ? parseMlsdLine(line, item)
                 : (parseUnixLine(line, item, now) || parseDosLine(line, item) || parseMlsdLine(line, item));
        if (!read || !acceptableName(item.Name))
            continue;
        item.Path = FtpModule::JoinRemote(folder, item.Name);
        items.append(item);
    }
    return items;
}

} // namespace FtpListParser
