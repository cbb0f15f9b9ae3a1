#pragma once

#include <QByteArray>
#include <QString>

// The text of one saved mail message as its sender wrote it. A MIME message
// is taken apart: its text parts (text/plain, or text/html when it has no
// plain part; a multipart message part by part) are decoded from their
// transfer encoding (base64, quoted-printable, 7bit, 8bit) and their
// character set. A message without MIME headers is text as it stands, with
// the web-entry mail's own encodings removed (Globals::StripEmailEncodings).
namespace MailBody {

struct Decoded {
    QString text;
    // Why the message cannot be read (an encoding that does not decode, an
    // unknown character set); empty when it can.
    QString problem;
};

Decoded decode(const QByteArray &message);

} // namespace MailBody
