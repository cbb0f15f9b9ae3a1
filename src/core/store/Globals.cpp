/*
 * Converts values to and from text without regard to locale, cleans and encodes texts, and maps
 * file failures to numeric codes. The number readers share one scanner: leadingNumber cuts the
 * numeric prefix out of a text, Val parses that prefix with std::from_chars, and ValInt uses its
 * own integer loop, falling back to Val only when a decimal point or exponent follows the digits.
 * SplitToDouble and SplitToIntArray run Val or ValInt on each piece of a split text. FileErrorCode
 * produces codes that LastErrorCodeIsValid checks against its table, prompting on the known
 * failures. Nothing keeps state between calls beyond constant tables and a compiled regular
 * expression.
 */
#include "core/store/Globals.h"

#include <QDir>
#include <QFileDevice>
#include <QFileInfo>
#include <QRegularExpression>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "core/platform/HexDigits.h"
#include "core/platform/Prompter.h"
#include "core/store/ControlModels.h"

namespace Globals {

QString boolString(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString boolStr(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

bool stringBool(const QString &text) {
    return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

bool boolvalue(const QString &text) {
    return stringBool(text);
}

namespace {
// Formats with std::to_chars and no precision, which gives the shortest text that reads back to
// the same value, with no locale involved: 0.1 becomes "0.1", not a long expansion. NaN and
// infinities have no such form here and become "0".
template <typename T> QString shortestText(T value) {
    if (!std::isfinite(value))
        return QStringLiteral("0");
    // 64 characters is more than the longest general form of a double needs.
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general);
    return QString::fromLatin1(buf, int(r.ptr - buf));
}
} // namespace

QString Str(double value) {
    return shortestText(value);
}

QString Str(float value) {
    return shortestText(value);
}

QString Str(qint32 value) {
    return QString::number(value);
}

namespace {
bool isDigit(QChar c) {
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// The leading number of text as ASCII ("-12.5e3"); empty when there is none.
std::string leadingNumber(QStringView text) {
    // Traced: " -12.5e3x" gives "-12.5e3"; "+.5" gives ".5"; "5." keeps "5."; "3e" gives "3",
    // because an exponent without digits is left off; "." and "-x" give the empty text.
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    std::string out;
    // A '+' is read but not copied, because std::from_chars does not accept a leading plus sign.
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        if (text[i] == QLatin1Char('-'))
            out.push_back('-');
        ++i;
    }
    bool digits = false;
    while (i < n && isDigit(text[i])) {
        out.push_back(char(text[i].unicode()));
        digits = true;
        ++i;
    }
    if (i < n && text[i] == QLatin1Char('.')) {
        std::string frac(".");
        qsizetype j = i + 1;
        while (j < n && isDigit(text[j])) {
            frac.push_back(char(text[j].unicode()));
            ++j;
        }
        // A lone point counts only after digits, so "5." keeps it while "." alone ends the scan
        // with no digits.
        if (frac.size() > 1 || digits) {
            out += frac;
            digits = digits || frac.size() > 1;
            i = j;
        }
    }
    if (!digits)
        return {};
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        std::string exp("e");
        qsizetype j = i + 1;
        if (j < n && (text[j] == QLatin1Char('-') || text[j] == QLatin1Char('+'))) {
            exp.push_back(char(text[j].unicode()));
            ++j;
        }
        bool expDigits = false;
        while (j < n && isDigit(text[j])) {
            exp.push_back(char(text[j].unicode()));
            expDigits = true;
            ++j;
        }
        if (expDigits)
            out += exp;
    }
    return out;
}
} // namespace

double Val(QStringView text) {
    const std::string s = leadingNumber(text);
    if (s.empty())
        return 0;
    const char *first = s.c_str();
    if (*first == '-' && s.size() == 1)
        return 0;
    double value = 0;
    // The general format accepts both plain and exponent forms, so ".5", "5." and "2e-3" read as
    // 0.5, 5 and 0.002.
    const auto r = std::from_chars(first, first + s.size(), value, std::chars_format::general);
    if (r.ec != std::errc())
        return 0; // beyond the range of a Double: no usable number
    return value;
}

qint32 ValInt(QStringView text) {
    // Fast path: an optional sign and digits only.
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    qint64 value = 0;
    qsizetype digits = 0;
    while (i < n && isDigit(text[i])) {
        // Digits stop accumulating once the value reaches 2^40. This keeps the qint64 from
        // overflowing on long digit runs while leaving it far above the 32-bit range, so the clamp
        // below still yields the limit: "99999999999" gives 2147483647. A text with no digits
        // gives 0.
        if (value < (qint64(1) << 40))
            value = value * 10 + (text[i].unicode() - '0');
        ++digits;
        ++i;
    }
    // Only a point or an exponent after the digits needs the full reader: "12.7" becomes 12 and
    // "-2.5" becomes -2 through Val, truncating toward zero, and "1e3" becomes 1000.
    const bool more =
        i < n && (text[i] == QLatin1Char('.') || text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'));
    if (!more) {
        if (negative)
            value = -value;
        return qint32(qBound(qint64(std::numeric_limits<qint32>::min()), value,
                             qint64(std::numeric_limits<qint32>::max())));
    }
    const double d = Val(text);
    if (std::isnan(d))
        return 0;
    // The range is checked on the double before the cast, because converting a double outside the
    // qint32 range is undefined behaviour.
    if (d >= double(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    if (d <= double(std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    return qint32(d); // drops the fraction
}

bool IsWholeNumber(QStringView text) {
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && blank(text[i]))
        ++i;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        ++i;
    const qsizetype first = i;
    while (i < n && isDigit(text[i]))
        ++i;
    // More than ten digits fails, but ten can exceed the 32-bit range: "9999999999" passes here
    // and ValInt reads it as 2147483647.
    if (i == first || i - first > 10)
        return false;
    while (i < n && blank(text[i]))
        ++i;
    return i == n;
}

QString EncloseInString(const QString &text, const QString &delimiter) {
    return delimiter + text + delimiter;
}

QString ConvertCRs(const QString &text) {
    QString out = text;
    // Only CR is converted; the LF of a CR LF pair stays.
    out.replace(QChar(13), QChar(31));
    return out;
}

QString ConvertCRtoBR(const QString &text) {
    QString out = text;
    out.replace(QChar(31), QStringLiteral("<BR />"));
    return out;
}

namespace {
QString removeChars(const QString &text, QStringView chars) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (!chars.contains(c))
            out.append(c);
    }
    return out;
}
} // namespace

QString Strip_All(const QString &text) {
    static const QString chars = QStringLiteral(" \r\n\t\x03");
    return removeChars(text, chars);
}

QString Strip_Returns(const QString &text) {
    static const QString chars = QStringLiteral("\r\n\t\x03");
    return removeChars(text, chars);
}

QString Strip_Whitespace(const QString &text) {
    QString out = text;
    // Collapsing first leaves at most one blank after each break, so the single replacements below
    // remove it: "a\r\n  b" ends as "ab".
    while (out.contains(QLatin1String("  ")))
        out.replace(QLatin1String("  "), QLatin1String(" "));
    out.replace(QLatin1String("\r "), QString());
    out.remove(QChar(13));
    out.replace(QLatin1String("\n "), QString());
    out.remove(QChar(10));
    return out;
}

namespace {
template <typename T, typename Read>
QList<T> splitTo(const QString &text, const QString &delimiter, Read read) {
    QList<T> out;
    // Empty pieces are kept and read as 0, so "1,,2" gives 1, 0, 2, and an empty text gives a
    // single 0. The delimiter matches in any letter case.
    const QStringList pieces = text.split(delimiter, Qt::KeepEmptyParts, Qt::CaseInsensitive);
    out.reserve(pieces.size());
    for (const QString &p : pieces)
        out.append(read(p));
    return out;
}
} // namespace

QList<double> SplitToDouble(const QString &text, const QString &delimiter) {
    return splitTo<double>(text, delimiter, [](const QString &p) { return Val(p); });
}

QList<qint32> SplitToIntArray(const QString &text, const QString &delimiter) {
    return splitTo<qint32>(text, delimiter, [](const QString &p) { return ValInt(p); });
}

QStringList ListArray(const PopupMenuModel &menu) {
    return menu.items;
}

QString nameWithoutExtension(const QString &path) {
    // "dir/a.b.txt" gives "a.b", "README" stays as it is, and ".bashrc" gives the empty text.
    QStringList pieces = QFileInfo(path).fileName().split(QLatin1Char('.'));
    if (pieces.size() > 1)
        pieces.removeLast();
    return pieces.join(QLatin1Char('.'));
}

QString ConvertURLencodings(const QString &text) {
    static const char *const table[][2] = {
        {"%", "%25"}, {" ", "%20"}, {"!", "%21"}, {"*", "%2A"}, {"'", "%27"}, {"(", "%28"}, {")", "%29"},
        {";", "%3B"}, {":", "%3A"}, {"@", "%40"}, {"&", "%26"}, {"=", "%3D"}, {"+", "%2B"}, {"$", "%24"},
        {",", "%2C"}, {"/", "%2F"}, {"?", "%3F"}, {"#", "%23"}, {"[", "%5B"}, {"]", "%5D"},
    };
    QString out;
    // Reserves a quarter more room for the three-character codes.
    out.reserve(text.size() + text.size() / 4);
    // Each input character is looked up once and is either copied or replaced, so the '%' of an
    // inserted code is never encoded again: "a b%" becomes "a%20b%25".
    for (QChar c : text) {
        bool replaced = false;
        for (const auto &row : table) {
            if (c == QLatin1Char(row[0][0])) {
                out.append(QLatin1String(row[1]));
                replaced = true;
                break;
            }
        }
        if (!replaced)
            out.append(c);
    }
    return out;
}

QString StripEmailEncodings(const QString &text) {
    // The printable punctuation that a quoted-printable web-entry mail encodes.
    static const QString decoded = QStringLiteral(" !\"#$%&'()*+,-./:;<>?@^_`{|}~");
    QString in = text;
    in.remove(QChar(0));
    QString out;
    out.reserve(in.size());
    const qsizetype n = in.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = in.at(i);
        if (c == u'=') {
            // A code of either letter case ("=3F" or "=3f") becomes its character;
            // any other "=" (soft line breaks, codes of other characters) goes.
            const int high = i + 2 < n ? HexDigits::value(in.at(i + 1)) : -1;
            const int low = high >= 0 ? HexDigits::value(in.at(i + 2)) : -1;
            if (low >= 0 && decoded.contains(QChar(high * 16 + low))) {
                out.append(QChar(high * 16 + low));
                i += 2;
            }
            continue;
        }
        // ETX, LF and TAB are dropped; CR is kept.
        if (c == QChar(3) || c == QChar(10) || c == QChar(9))
            continue;
        out.append(c);
    }
    return out;
}

bool IsValidEmail(const QString &text) {
    // Anchored to the whole text: "$" alone would also match before a final line break.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(
            QStringLiteral("[a-z0-9_\\+-]+(\\.[a-z0-9_\\+-]+)*@[a-z0-9-]+(\\.[a-z0-9-]+)*\\.([a-z]{2,4})")),
        QRegularExpression::CaseInsensitiveOption); // addresses are typed in any letter case
    return pattern.match(text).hasMatch();
}

int FileErrorCode(const QString &path, int qtFileError) {
    switch (qtFileError) {
    case QFileDevice::NoError:
        return 0;
    case QFileDevice::PermissionsError:
        return 102;
    case QFileDevice::ResourceError:
        return 103;
    case QFileDevice::OpenError:
        // An open failure on an existing file is reported as refused access (102); on a missing
        // file it is reported as not found (101).
        return QFileInfo::exists(path) ? 102 : 101;
    case QFileDevice::RenameError:
    case QFileDevice::CopyError:
        // For renames and copies, the folder of the given path decides: if it exists the code is
        // 104, otherwise 100.
        return QFileInfo(path).absoluteDir().exists() ? 104 : 100;
    default:
        return -1; // any other failure: not one of the known codes
    }
}

bool LastErrorCodeIsValid(int errorCode, const QString &path, Prompter &prompter) {
    struct Known {
        int code;
        const char *title;
        const char *message;
    };
    static const Known known[] = {
        {32, "ERROR_SHARING_VIOLATION",
         "32  ERROR_LOCK_VIOLATION  The process cannot access the file because it is being used by another "
         "process."},
        {100, " DestDoesNotExistError",
         "100  DestDoesNotExistError  Destination does not exist. You will get this error only on CopyFileTo "
         "and "
         "MoveFileTo."},
        {102, "AccessDenied", "102  AccessDenied  Access was denied."},
        {103, "NotEnoughMemory", "103  NotEnoughMemory  You ran out of memory."},
        {104, "FileInUse", "104  FileInUse  The file is in use."},
        {105, "InvalidName", "105  InvalidName  You used an Invalid name."},
    };
    // Codes outside the table pass without a message, among them 0, 101 and -1 from FileErrorCode.
    for (const Known &k : known) {
        if (k.code != errorCode)
            continue;
        PromptRequest r;
        r.icon = PromptRequest::Icon::Caution;
        r.title = QString::fromLatin1(k.title);
        r.message =
            QString::fromLatin1(k.message) + QStringLiteral("\n\n") + QFileInfo(path).absoluteFilePath();
        prompter.ask(r);
        return false;
    }
    return true;
}

bool DeleteFilesFromFolder(const QString &folder) {
    QDir dir(folder);
    if (!dir.exists())
        return false;
    const QFileInfoList items =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (qsizetype n = items.size() - 1; n >= 0; --n) {
        const QFileInfo &item = items.at(n);
        // A real subfolder is emptied recursively and then removed. A symbolic link, even one to a
        // folder, is removed as a file, so its target is never descended into.
        if (item.isDir() && !item.isSymLink()) {
            DeleteFilesFromFolder(item.absoluteFilePath());
            QDir().rmdir(item.absoluteFilePath());
        } else {
            QFile::remove(item.absoluteFilePath());
        }
    }
    // The result reports only that the folder existed, not whether each item was removed.
    return true;
}

} // namespace Globals
