/*
 * Builds the wire text of an e-mail: the MimeText encoders produce each header and body piece, and
 * EmailMessage checks its fields, then strings the pieces together. problem() should come first,
 * since toMime converts addresses to Latin-1 with no check of its own. A Stamp from Stamp::fresh
 * supplies the date, Message-ID and boundary, so one stamp always gives the same text.
 */
#include "core/mail/EmailMessage.h"

#include <QRandomGenerator>
#include <QRegularExpression>

#include "core/mail/EmailAddress.h"

namespace MimeText {

namespace {

constexpr int kLineLimit = 76;

// Printable ASCII only: any control character, DEL or non-ASCII character means the text must be
// encoded.
bool plainAscii(const QString &text) {
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    return !text.contains(QLatin1String("=?")); // would read as an encoded word
}

// Splits UTF-8 text into pieces of at most maxBytes without cutting a character.
QList<QByteArray> utf8Pieces(const QString &text, int maxBytes) {
    QList<QByteArray> pieces;
    QByteArray current;
    for (qsizetype i = 0; i < text.size(); ++i) {
        QString unit(text.at(i));
        // A surrogate pair is taken as one unit, so a character beyond the BMP keeps its four
        // UTF-8 bytes together.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size())
            unit += text.at(++i);
        const QByteArray bytes = unit.toUtf8();
        // The piece is closed before a character would push it past maxBytes; an empty piece
        // always takes the character, so none is ever split.
        if (!current.isEmpty() && current.size() + bytes.size() > maxBytes) {
            pieces << current;
            current.clear();
        }
        current += bytes;
    }
    if (!current.isEmpty())
        pieces << current;
    return pieces;
}

QByteArray encodedWords(const QString &text) {
    QByteArray out;
    // 39 bytes make 52 characters of base64, 64 with the word's frame: a line
    // stays short even after a header's name.
    for (const QByteArray &piece : utf8Pieces(text, 39)) {
        // Words after the first go on a continuation line: CRLF then a space folds the header.
        if (!out.isEmpty())
            out += "\r\n ";
        out += "=?UTF-8?B?" + piece.toBase64() + "?=";
    }
    return out;
}

// Each 32-bit value is padded to eight hex digits, 32 characters in all; 0x1f becomes 0000001f.
QByteArray hex(quint32 a, quint32 b, quint32 c, quint32 d) {
    return QByteArray::number(a, 16).rightJustified(8, '0') +
           QByteArray::number(b, 16).rightJustified(8, '0') +
           QByteArray::number(c, 16).rightJustified(8, '0') +
           QByteArray::number(d, 16).rightJustified(8, '0');
}

QByteArray randomHex() {
    QRandomGenerator *r = QRandomGenerator::system();
    return hex(r->generate(), r->generate(), r->generate(), r->generate());
}

// A parameter value of a MIME header: quoted when plain ASCII, else RFC 2231.
QByteArray parameter(const char *name, const QString &value) {
    // Quotes and backslashes would need escaping inside a quoted string, so such values take the
    // percent-encoded form.
    if (plainAscii(value) && !value.contains(u'"') && !value.contains(u'\\'))
        return QByteArray(name) + "=\"" + value.toLatin1() + '"';
    return QByteArray(name) + "*=UTF-8''" + value.toUtf8().toPercentEncoding("!#$&+-.^_`|~");
}

} // namespace

QByteArray date(const QDateTime &when) {
    static const char *const days[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char *const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate d = when.date();
    const QTime t = when.time();
    // offsetFromUtc is in seconds: -18000 gives -300 minutes, absolute 300, printed as -0500.
    const int offset = when.offsetFromUtc() / 60;
    const int absolute = offset < 0 ? -offset : offset;
    const auto two = [](int n) { return QByteArray::number(n).rightJustified(2, '0'); };
    return QByteArray(days[d.dayOfWeek() - 1]) + ", " + two(d.day()) + ' ' + months[d.month() - 1] + ' ' +
           QByteArray::number(d.year()) + ' ' + two(t.hour()) + ':' + two(t.minute()) + ':' +
           two(t.second()) + ' ' + (offset < 0 ? '-' : '+') + two(absolute / 60) + two(absolute % 60);
}

QByteArray headerText(const QString &text, int nameLength) {
    // The 2 is the ": " after the name; after Subject (7), plain text of up to 69 characters stays
    // as it is, 70 is encoded.
    if (plainAscii(text) && nameLength + 2 + text.size() <= 78)
        return text.toLatin1();
    return encodedWords(text);
}

QByteArray displayName(const QString &name) {
    static const QRegularExpression atoms(QStringLiteral("^[A-Za-z0-9!#$%&'*+/=?^_`{|}~ -]*$"));
    if (!plainAscii(name) || name.size() > 60)
        return encodedWords(name);
    if (atoms.match(name).hasMatch())
        return name.toLatin1();
    QByteArray quoted = name.toLatin1();
    // Backslashes are escaped before quotes, so the backslashes added for quotes are not doubled:
    // a"b becomes "a\"b".
    quoted.replace('\\', "\\\\").replace('"', "\\\"");
    return '"' + quoted + '"';
}

QByteArray quotedPrintable(const QString &text) {
    QString normal = text;
    // CRLF is reduced first, then lone CRs, so each line break of any kind becomes one LF before
    // the split.
    normal.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    QByteArray out;
    const QStringList lines = normal.split(u'\n');
    for (qsizetype l = 0; l < lines.size(); ++l) {
        const QByteArray bytes = lines.at(l).toUtf8();
        QByteArray line;
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const uchar c = uchar(bytes.at(i));
            // A space or tab that ends a line is encoded (=20, =09) rather than left as trailing
            // blank.
            const bool last = i == bytes.size() - 1;
            QByteArray piece;
            // "=" itself becomes =3D; each byte of a non-ASCII character is encoded, é as =C3=A9.
            if ((c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !last))
                piece = QByteArray(1, char(c));
            else
                piece = '=' + QByteArray::number(c, 16).toUpper().rightJustified(2, '0');
            // Room is kept for the "=" of a soft line break.
            if (line.size() + piece.size() > kLineLimit - 1) {
                // An encoded triple is never split; a line holds at most 75 characters plus the
                // soft-break "=", so 80 plain letters give 75, "=", CRLF, then 5.
                out += line + "=\r\n";
                line.clear();
            }
            line += piece;
        }
        out += line;
        if (l + 1 < lines.size())
            out += "\r\n";
    }
    return out;
}

QByteArray base64Lines(const QByteArray &bytes) {
    // Empty input gives empty output; otherwise every line, the last included, ends with CRLF.
    const QByteArray all = bytes.toBase64();
    QByteArray out;
    for (qsizetype i = 0; i < all.size(); i += kLineLimit)
        out += all.mid(i, kLineLimit) + "\r\n";
    return out;
}

} // namespace MimeText

// ---------------------------------------------------------------- the message

QString EmailMessage::problem() const {
    if (!EmailAddress::isValid(fromAddress))
        return QStringLiteral("The sender's address \"%1\" is not a valid email address.").arg(fromAddress);
    if (EmailAddress::breaksHeader(fromName))
        return QStringLiteral("The sender's name must be a single line.");
    // Blind copies alone are enough: the message may then go out with no To header.
    if (to.isEmpty() && bcc.isEmpty())
        return QStringLiteral("The message has no recipient.");
    for (const QString &address : to + bcc)
        if (!EmailAddress::isValid(address))
            return QStringLiteral("\"%1\" is not a valid email address.").arg(address);
    if (EmailAddress::breaksHeader(subject))
        return QStringLiteral("The subject must be a single line.");
    static const QRegularExpression token(QStringLiteral("^[A-Za-z0-9-]+$"));
    // Header names must be letters, digits and hyphens only, so an empty name or one holding a
    // colon or space is refused.
    for (const auto &[name, value] : headers)
        if (!token.match(name).hasMatch() || EmailAddress::breaksHeader(value))
            return QStringLiteral("The header \"%1\" is not valid.").arg(name);
    for (const EmailAttachment &a : attachments)
        if (a.fileName.trimmed().isEmpty() || EmailAddress::breaksHeader(a.fileName))
            return QStringLiteral("The attachment name \"%1\" is not valid.").arg(a.fileName);
    return QString();
}

EmailMessage::Stamp EmailMessage::Stamp::fresh(const QString &fromAddress) {
    Stamp s;
    s.date = QDateTime::currentDateTime();
    // With no "@", lastIndexOf gives -1 and the whole address becomes the domain; only an empty
    // address or one ending in "@" falls back to localhost.
    const QString domain = fromAddress.mid(fromAddress.lastIndexOf(u'@') + 1);
    s.messageId = QString::fromLatin1(MimeText::randomHex()) + u'@' +
                  (domain.isEmpty() ? QStringLiteral("localhost") : domain);
    // The "=_" at its start never occurs in the quoted-printable output, where "=" is always
    // followed by two hex digits or a line break.
    s.boundary = QStringLiteral("=_th_") + QString::fromLatin1(MimeText::randomHex());
    return s;
}

QByteArray EmailMessage::toMime(const Stamp &stamp) const {
    QByteArray out;
    out += "Date: " + MimeText::date(stamp.date) + "\r\n";
    const QByteArray address = fromAddress.toLatin1();
    if (fromName.isEmpty()) {
        out += "From: " + address + "\r\n";
    } else {
        const QByteArray name = MimeText::displayName(fromName);
        // The header's last line so far: 6 for "From: " plus the name's last folded line; with the
        // space and angle brackets, a 40-character name and 35-character address give 46 + 35 + 3
        // = 84 > 78, so the address is folded.
        const qsizetype lastLine = 6 + name.size() - (name.lastIndexOf('\n') + 1);
        out += "From: " + name + (lastLine + address.size() + 3 > 78 ? "\r\n <" : " <") + address + ">\r\n";
    }
    if (!to.isEmpty())
        out += "To: " + to.join(QLatin1String(",\r\n ")).toLatin1() + "\r\n";
    out += "Subject: " + MimeText::headerText(subject, 7) + "\r\n";
    out += "Message-ID: <" + stamp.messageId.toLatin1() + ">\r\n";
    out += "MIME-Version: 1.0\r\n";
    for (const auto &[name, value] : headers)
        out += name.toLatin1() + ": " + MimeText::headerText(value, int(name.size())) + "\r\n";

    const QByteArray bodyType = html ? "text/html; charset=UTF-8" : "text/plain; charset=UTF-8";
    // The body part ends with CRLF so that the next boundary line starts on a line of its own.
    const QByteArray bodyPart = "Content-Type: " + bodyType +
                                "\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n" +
                                MimeText::quotedPrintable(body) + "\r\n";
    if (attachments.isEmpty())
        return out + bodyPart;

    const QByteArray boundary = stamp.boundary.toLatin1();
    out += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    out += "--" + boundary + "\r\n" + bodyPart;
    for (const EmailAttachment &a : attachments) {
        out += "--" + boundary + "\r\n";
        // Every attachment is declared UTF-8 HTML, its name given both as the Content-Type name
        // and the Content-Disposition filename.
        out +=
            "Content-Type: text/html; charset=UTF-8;\r\n " + MimeText::parameter("name", a.fileName) + "\r\n";
        out += "Content-Disposition: attachment;\r\n " + MimeText::parameter("filename", a.fileName) + "\r\n";
        out += "Content-Transfer-Encoding: base64\r\n\r\n";
        out += MimeText::base64Lines(a.html);
    }
    out += "--" + boundary + "--\r\n";
    return out;
}

Smtp::Envelope EmailMessage::envelope(const Stamp &stamp) const {
    return Smtp::Envelope{fromAddress, to + bcc, toMime(stamp)};
}
