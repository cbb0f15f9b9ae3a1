#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class EntryClass;
class FileClass;

// The recipients of the mail page: the text of its To field built from the
// entrants' addresses, and read back on the ways a message is sent.
namespace Recipients {

// The character that separates the addresses of the To field: the stored one,
// "," when none (or an empty one) is stored.
QString delimiter(const FileClass &store);

// The To text of a list of addresses: sorted, each address once (letter case
// ignored, the first of equal ones kept), with atOnly only those holding "@",
// empty ones left out, joined by the delimiter.
QString recipientText(QStringList addresses, bool atOnly, const QString &delimiter);

// The number the address count shows: the fields the delimiter makes of the
// text (none for an empty text).
int fieldCount(const QString &text, const QString &delimiter);

// The addresses of the To field as the SMTP road reads them: fields separated
// by commas and line ends (CR, LF or both), trimmed; empty fields are skipped
// and an address given twice (letter case ignored) is taken once.
QStringList smtpAddresses(const QString &toText);

// The addresses that are not one whole e-mail address each.
QStringList invalidAddresses(const QStringList &addresses);

// The entries by address: for each e-mail address of the pool (letter case
// folded, nothing else changed) the entries that have it, by index in the
// pool's list in pool order; The Results is never among them. Look an address
// up with addressKey().
QHash<QString, QList<int>> entriesByAddress(const QList<EntryClass> &entries);
QString addressKey(const QString &address);

// The link that hands a message to the desktop's mail application: the
// recipients (as separated by the delimiter) and the subject, every part
// percent-encoded. With bcc the sender's own address is the recipient and the
// To field's addresses go in "bcc".
QByteArray mailtoLink(const QString &sender, const QString &toText, const QString &subject, bool bcc,
                      const QString &delimiter);

} // namespace Recipients
