#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include "core/platform/Smtp.h"

// One attached page: a complete HTML page, sent as text/html in UTF-8 under
// its file name.
struct EmailAttachment {
    QString fileName;
    QByteArray html;
};

// One e-mail as the mail page composes it, and its text on the wire: RFC 5322
// headers (Date, From, To, Subject, Message-ID), names and subject in RFC 2047
// encoded words where they are not plain ASCII, a UTF-8 body in
// quoted-printable, attachments in base64 in a multipart/mixed body, CRLF line
// ends throughout. Blind-copy recipients go into the envelope only.
class EmailMessage {
public:
    QString fromName; // may be empty: the bare address is the sender
    QString fromAddress;
    QStringList to;
    QStringList bcc;
    QString subject;
    QString body;
    bool html = false;                      // the body is HTML, else plain text
    QList<QPair<QString, QString>> headers; // further headers, in order (name, value)
    QList<EmailAttachment> attachments;

    // The first reason the message cannot be sent as it stands (an address
    // that is not a whole address, a line break or NUL in a header value, no
    // recipient), empty when it can.
    QString problem() const;

    // What makes each message unique on the wire.
    struct Stamp {
        QDateTime date;
        QString messageId; // without the angle brackets
        QString boundary;
        // The current time, a random message ID in the sender's domain and a
        // random boundary.
        static Stamp fresh(const QString &fromAddress);
    };
    // The message text. Only for a message without a problem.
    QByteArray toMime(const Stamp &stamp) const;
    // Sender, every recipient (To and blind copies) and the text.
    Smtp::Envelope envelope(const Stamp &stamp) const;
};

// The encodings of the message text, for the message and its tests.
namespace MimeText {

// "Wed, 05 Mar 2014 09:30:00 -0500": English names whatever the locale.
QByteArray date(const QDateTime &when);
// The text as it may stand in an unstructured header after "Name: ": as it is
// when it is short printable ASCII, else RFC 2047 "B" encoded words of UTF-8,
// folded so that no line passes 76 characters.
QByteArray headerText(const QString &text, int nameLength);
// A display name for an address header: as it is, quoted, or encoded words.
QByteArray displayName(const QString &name);
// Quoted-printable with CRLF line ends (any line end of the text becomes one).
QByteArray quotedPrintable(const QString &text);
// Base64 in lines of 76 characters, each ended by CRLF.
QByteArray base64Lines(const QByteArray &bytes);

} // namespace MimeText
