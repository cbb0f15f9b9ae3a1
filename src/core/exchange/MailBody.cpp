#include "core/exchange/MailBody.h"

#include <QHash>
#include <QList>
#include <QStringDecoder>

#include "core/exchange/RecordLabels.h"
#include "core/platform/HexDigits.h"
#include "core/store/Globals.h"

namespace MailBody {

namespace {
// Multipart messages nest; deeper than this is no mail a form sends.
constexpr int kMaxDepth = 8;
// Where mail programs break a line that is longer than mail allows: a line
// cut after 998 bytes goes on in a line that starts with a blank (a sender
// that keeps characters whole cuts up to three bytes earlier, before the
// character that would cross byte 998); a line cut after 989 bytes gets "!" at
// the end.
constexpr qsizetype kBlankWrap = 998;
constexpr qsizetype kBangWrap = 990;
// The most bytes a UTF-8 character has.
constexpr int kLongestCharacter = 4;

struct Part {
    bool hasHeaders = false;
    QHash<QByteArray, QByteArray> headers; // lower-case name -> unfolded value (first occurrence)
    QByteArray body;
};

bool isHeaderName(QByteArrayView name) {
    if (name.isEmpty())
        return false;
    for (char c : name)
        if (c <= ' ' || c >= 127)
            return false;
    return true;
}

// The line that starts at from, without its line end; next is where the next line starts.
QByteArrayView lineAt(const QByteArray &text, qsizetype from, qsizetype &next) {
    qsizetype end = text.indexOf('\n', from);
    next = end < 0 ? text.size() : end + 1;
    if (end < 0)
        end = text.size();
    qsizetype stop = end;
    if (stop > from && text.at(stop - 1) == '\r')
        --stop;
    return QByteArrayView(text).sliced(from, stop - from);
}

// The number of bytes of the UTF-8 character that starts with lead; 0 when
// lead starts none (a byte that goes on a character, or no UTF-8 at all).
int characterLength(uchar lead) {
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

bool continues(char c) {
    return (uchar(c) & 0xC0) == 0x80;
}

// The length of the whole UTF-8 character of more than one byte at from; 0
// when none stands there.
int multiByteCharacterAt(QByteArrayView text, qsizetype from) {
    if (from >= text.size())
        return 0;
    const int n = characterLength(uchar(text.at(from)));
    if (n < 2 || from + n > text.size())
        return 0;
    for (int i = 1; i < n; ++i)
        if (!continues(text.at(from + i)))
            return 0;
    return n;
}

// Whether a line ends with a whole character.
bool endsWhole(QByteArrayView line) {
    qsizetype start = line.size() - 1;
    while (start > 0 && line.size() - start < kLongestCharacter && continues(line.at(start)))
        --start;
    return start >= 0 && characterLength(uchar(line.at(start))) == line.size() - start;
}

// Whether a line of text, the next line starting at next, is a line that a
// sender broke at 998 bytes: exactly 998 bytes followed by a line that starts
// with a blank; or, from a sender that keeps characters whole, a line of 995 to
// 997 bytes that ends with a whole character, followed by a blank and a
// character of several bytes that would have made the line longer than 998.
bool brokenAtBlank(QByteArrayView text, QByteArrayView line, qsizetype next) {
    if (next >= text.size() || text.at(next) != ' ')
        return false;
    if (line.size() == kBlankWrap)
        return true;
    if (line.size() >= kBlankWrap || line.size() <= kBlankWrap - kLongestCharacter || !endsWhole(line))
        return false;
    const int n = multiByteCharacterAt(text, next + 1);
    return n > 0 && line.size() + n > kBlankWrap;
}

// The lines that mail programs broke at their limits joined again, the "!" or
// the blank they put in removed: first each line of exactly 990 bytes that ends
// with "!" and is followed by another, then each line that brokenAtBlank finds
// (so that a line broken at 998 and then at 990 by a second program is whole
// again). No other line is joined.
QByteArray joinWrappedLines(const QByteArray &text, bool blank) {
    QByteArray out;
    out.reserve(text.size());
    qsizetype at = 0;
    bool dropBlank = false; // the line starts with the blank of a break
    while (at < text.size()) {
        qsizetype next = 0;
        const QByteArrayView line = lineAt(text, at, next); // without its line end
        const qsizetype length = line.size();
        const bool more = next < text.size();
        const qsizetype start = dropBlank ? at + 1 : at;
        const QByteArrayView kept = QByteArrayView(text).sliced(start, at + length - start);
        dropBlank = false;
        if (blank && brokenAtBlank(text, line, next)) {
            out.append(kept);
            dropBlank = true;
        } else if (!blank && more && length == kBangWrap && kept.endsWith('!')) {
            out.append(kept.chopped(1));
        } else {
            out.append(QByteArrayView(text).sliced(start, next - start)); // the line and its end
        }
        at = next;
    }
    return out;
}

QByteArray joinWrappedLines(const QByteArray &text) {
    return joinWrappedLines(joinWrappedLines(text, false), true);
}

// Headers up to the first empty line, when every line before it is a header,
// a folded continuation or a mailbox's "From " line; otherwise no headers.
// Whether a line is a header is decided by its field name: a line whose name
// is a record label ("JavaName:...") is a line of a web-entry record, never a
// header, so a record at the top of a text is read as text; what a header's
// value holds (a subject "Re:Endgame") does not matter.
Part split(const QByteArray &text) {
    Part part;
    QHash<QByteArray, QByteArray> headers;
    QByteArray name;
    qsizetype at = 0;
    bool first = true;
    while (at < text.size()) {
        qsizetype next = 0;
        const QByteArrayView line = lineAt(text, at, next);
        if (line.isEmpty()) {
            if (first)
                break; // an empty first line: no headers
            part.hasHeaders = true;
            part.headers = std::move(headers);
            part.body = text.mid(next);
            return part;
        }
        if (first && line.startsWith("From ")) {
            // the mailbox's separator line
        } else if (line.front() == ' ' || line.front() == '\t') {
            if (name.isEmpty())
                break;
            QByteArray &value = headers[name];
            value.append(' ').append(line.trimmed().toByteArray());
        } else {
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0 || !isHeaderName(line.first(colon)) ||
                RecordLabels::isLabelName(QString::fromLatin1(line.first(colon))))
                break;
            name = line.first(colon).toByteArray().toLower();
            if (!headers.contains(name))
                headers.insert(name, line.sliced(colon + 1).trimmed().toByteArray());
            else
                name = QByteArray("\x01"); // later copies are ignored, their continuations too
        }
        first = false;
        at = next;
    }
    part.body = text;
    return part;
}

// The main value of a header ("text/plain" of "text/plain; charset=utf-8"), lower case.
QByteArray mainValue(const QByteArray &value) {
    const qsizetype semi = value.indexOf(';');
    return (semi < 0 ? value : value.left(semi)).trimmed().toLower();
}

// A parameter of a header ("charset", "boundary"), quotes removed.
QByteArray parameter(const QByteArray &value, QByteArrayView name) {
    const QList<QByteArray> pieces = value.split(';');
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        const QByteArray piece = pieces.at(i).trimmed();
        const qsizetype eq = piece.indexOf('=');
        if (eq < 0 || piece.left(eq).trimmed().toLower() != name)
            continue;
        QByteArray v = piece.mid(eq + 1).trimmed();
        if (v.size() >= 2 && v.startsWith('"') && v.endsWith('"'))
            v = v.mid(1, v.size() - 2);
        return v;
    }
    return {};
}

QByteArray quotedPrintable(const QByteArray &in) {
    QByteArray out;
    out.reserve(in.size());
    const qsizetype n = in.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = in.at(i);
        if (c != '=') {
            out.append(c);
            continue;
        }
        // A soft line break: "=" at the end of a line (blanks may follow it).
        qsizetype j = i + 1;
        while (j < n && (in.at(j) == ' ' || in.at(j) == '\t'))
            ++j;
        if (j == n || in.at(j) == '\n' || (in.at(j) == '\r' && j + 1 < n && in.at(j + 1) == '\n')) {
            i = j < n && in.at(j) == '\r' ? j + 1 : j;
            continue;
        }
        const int high = i + 2 < n ? HexDigits::value(QLatin1Char(in.at(i + 1))) : -1;
        const int low = high >= 0 ? HexDigits::value(QLatin1Char(in.at(i + 2))) : -1;
        if (low < 0) {
            out.append(c); // not a code: kept as it stands
            continue;
        }
        out.append(char(high * 16 + low));
        i += 2;
    }
    return out;
}

bool base64(const QByteArray &in, QByteArray &out) {
    QByteArray compact;
    compact.reserve(in.size());
    for (char c : in)
        if (c != '\r' && c != '\n' && c != ' ' && c != '\t')
            compact.append(c);
    const auto decoded = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return false;
    out = *decoded;
    return true;
}

// Bytes in a character set as text; false when the set is unknown.
bool toText(const QByteArray &bytes, QByteArray charset, QString &text) {
    charset = charset.trimmed().toLower();
    if (charset.isEmpty() || charset == "us-ascii" || charset == "ascii" || charset == "utf-8" ||
        charset == "utf8") {
        // Undeclared or plain: UTF-8 when it is, Latin-1 otherwise.
        QStringDecoder utf8(QStringConverter::Utf8, QStringDecoder::Flag::Stateless);
        text = utf8(bytes);
        if (utf8.hasError())
            text = QString::fromLatin1(bytes);
        return true;
    }
    QStringDecoder decoder(charset.constData(), QStringDecoder::Flag::Stateless);
    if (!decoder.isValid())
        return false;
    text = decoder(bytes);
    return true;
}

// A name from a header as a message shows it: printable ASCII, at most 40 characters.
QString shownName(const QByteArray &name) {
    QString out;
    for (char c : name.left(40))
        out += c > ' ' && c < 127 ? QLatin1Char(c) : QLatin1Char('?');
    return out;
}

struct Text {
    QString plain;
    QString html;
    bool any = false;
    QString readAsLatin1; // why a part was read as Latin-1
};

bool readPart(const Part &part, int depth, Text &out, QString &problem);

bool readMultipart(const QByteArray &body, const QByteArray &boundary, int depth, Text &out,
                   QString &problem) {
    if (boundary.isEmpty()) {
        problem = QStringLiteral("its multipart layout names no boundary");
        return false;
    }
    const QByteArray dashes = "--" + boundary;
    QList<QByteArray> parts;
    qsizetype at = 0;
    qsizetype partStart = -1;
    while (at < body.size()) {
        qsizetype next = 0;
        const QByteArrayView line = lineAt(body, at, next);
        if (line.startsWith(dashes)) {
            const QByteArrayView rest = line.sliced(dashes.size()).trimmed();
            if (rest.isEmpty() || rest == "--") {
                if (partStart >= 0) {
                    // The line end before a delimiter belongs to the delimiter.
                    qsizetype end = at;
                    if (end > partStart && body.at(end - 1) == '\n')
                        --end;
                    if (end > partStart && body.at(end - 1) == '\r')
                        --end;
                    parts << body.mid(partStart, end - partStart);
                }
                if (rest == "--")
                    break;
                partStart = next;
            }
        }
        at = next;
    }
    for (const QByteArray &bytes : parts) {
        Part part = split(bytes);
        if (!part.hasHeaders) {
            // A part without headers: its body starts after the first empty line, or is all of it.
            part.body = bytes.startsWith("\r\n") ? bytes.mid(2)
                        : bytes.startsWith('\n') ? bytes.mid(1)
                                                 : bytes;
        }
        if (!readPart(part, depth + 1, out, problem))
            return false;
    }
    return true;
}

bool readPart(const Part &part, int depth, Text &out, QString &problem) {
    if (depth > kMaxDepth) {
        problem = QStringLiteral("its parts are nested too deeply");
        return false;
    }
    const QByteArray contentType = part.headers.value("content-type");
    const QByteArray type = contentType.isEmpty() ? QByteArray("text/plain") : mainValue(contentType);
    if (type.startsWith("multipart/"))
        return readMultipart(part.body, parameter(contentType, "boundary"), depth, out, problem);
    if (!type.startsWith("text/"))
        return true; // pictures and other attachments hold no bracket
    const QByteArray encoding = mainValue(part.headers.value("content-transfer-encoding"));
    QByteArray bytes;
    if (encoding == "base64") {
        if (!base64(part.body, bytes)) {
            problem = QStringLiteral("its base64 text does not decode");
            return false;
        }
    } else if (encoding == "quoted-printable") {
        bytes = quotedPrintable(part.body);
    } else if (encoding.isEmpty() || encoding == "7bit" || encoding == "8bit" || encoding == "binary") {
        bytes = part.body;
    } else {
        problem =
            QStringLiteral("its transfer encoding \"%1\" is unknown").arg(QString::fromLatin1(encoding));
        return false;
    }
    // A relay that re-encoded a message whose lines were broken at their limit
    // keeps the breaks in what it encoded: they are joined here.
    if (encoding == "base64" || encoding == "quoted-printable")
        bytes = joinWrappedLines(bytes);
    QString text;
    const QByteArray charset = parameter(contentType, "charset");
    if (!toText(bytes, charset, text)) {
        text = QString::fromLatin1(bytes);
        if (out.readAsLatin1.isEmpty())
            out.readAsLatin1 = QStringLiteral("its character set \"%1\" is unknown").arg(shownName(charset));
    }
    QString &into = type == "text/html" ? out.html : out.plain;
    if (!into.isEmpty())
        into.append(u'\n');
    into.append(text);
    out.any = true;
    return true;
}
} // namespace

Decoded decode(const QByteArray &wrapped) {
    Decoded decoded;
    const QByteArray message = joinWrappedLines(wrapped);
    const Part whole = split(message);
    const bool mime = whole.hasHeaders && (whole.headers.contains("content-type") ||
                                           whole.headers.contains("content-transfer-encoding") ||
                                           whole.headers.contains("mime-version"));
    if (!mime) {
        QString text;
        toText(message, QByteArray(), text);
        decoded.text = Globals::StripEmailEncodings(text);
        return decoded;
    }
    Text text;
    if (!readPart(whole, 0, text, decoded.problem))
        return decoded;
    decoded.text = text.plain.isEmpty() ? text.html : text.plain;
    decoded.readAsLatin1 = text.readAsLatin1;
    return decoded;
}

} // namespace MailBody
