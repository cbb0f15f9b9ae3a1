#pragma once

#include <QByteArray>
#include <QString>

// The text of one saved mail message as its sender wrote it. A MIME message
// is taken apart: its text parts (text/plain, or text/html when it has no
// plain part; a multipart message part by part) are decoded from their
// transfer encoding (base64, quoted-printable, 7bit, 8bit) and their
// character set. A message without MIME headers is text as it stands, with
// the web-entry mail's own encodings removed (Globals::StripEmailEncodings).
// Lines that mail programs broke at their limits (a blank after 998 bytes, or
// up to three bytes earlier before a character that would cross byte 998; "!"
// after 989) are joined again first, and once more in a part's text after its
// base64 or quoted-printable encoding is undone. Headers are read only at the
// top of the message and of each of its parts, and a line whose field name is a
// record label is never a header.
namespace MailBody {

struct Decoded {
    QString text;
    // Why the message cannot be read (an encoding that does not decode);
    // empty when it can.
    QString problem;
    // A part in a character set this program does not know is read as
    // Latin-1, which keeps every ASCII label of a web entry: this names the
    // set ("its character set "x-mac-foo" is unknown"); empty when none was.
    QString readAsLatin1;
};

Decoded decode(const QByteArray &message);

} // namespace MailBody
