#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "core/mail/EmailMessage.h"
#include "core/platform/Smtp.h"

class EntryClass;
class FileClass;
class MailAttachmentProvider;

// One send of the mail page on the SMTP road: the messages it makes of the
// page's fields, and what the page says about the outcome.
namespace EmailSend {

inline constexpr char kReadyToSend[] = "Ready to send";
inline constexpr char kEmailSent[] = "Email has been sent";
inline constexpr char kErrorOccured[] = "Error occured";
inline constexpr char kNoRecipient[] = "Please enter a recipient in the To: field.";
inline constexpr char kNoAttachmentsInMailApp[] =
    "Can not use Attach feature when using external E-Mail Application.";
inline constexpr char kXMailer[] = "Tallyhouse Application";

// The attachment choice (the items of the page's popup).
enum Attachment { AttachNone = 0, AttachStandings = 1, AttachBrackets = 2 };

// What the page holds when Send is pressed.
struct Draft {
    QString to;
    QString subject;
    QString body;
    bool html = true;
    bool bcc = true;
    int attachment = AttachNone;
};

// True when the pool names an SMTP server and a sender's address.
bool accountDefined(const FileClass &store);

struct Plan {
    QList<EmailMessage> messages;
    QStringList withoutEntry; // brackets: addresses of the To field that no entry has
    QStringList invalid;      // addresses of the To field that are not valid: left out
    QString error;            // the message to show instead of sending anything
};

// The messages of a send. Without an attachment, or with the standings, one
// message goes to every address of the To field (as blind copies with bcc),
// from the account's name and address. With the brackets, each address gets
// a message of its own from the bare address, carrying the bracket page of
// every entry with that address, in pool order; its body ends with CRLF. Every
// message carries "X-Mailer: Tallyhouse Application". An address that is not
// valid is left out (Plan::invalid) and the others are planned. Nothing is
// planned when no address is valid, a page cannot be built or a message could
// not be sent as it stands (Plan::error says why).
Plan plan(const Draft &draft, const FileClass &store, const QList<EntryClass> &entries,
          MailAttachmentProvider *pages);

// The status line after a send: "Email has been sent" when every message
// went to every recipient, else "Error occured" with how many of the
// recipients it reached ("1 of 2 sent", the addresses left out as not valid
// counted among them), the addresses left out, the refused addresses, the
// addresses no entry has, and what stopped the send.
QString summary(const Smtp::BatchResult &result, const Plan &plan);
// Each failure on a line of its own (the addresses left out as not valid, the
// server's replies), empty when none.
QString failures(const Smtp::BatchResult &result, const Plan &plan);

} // namespace EmailSend
