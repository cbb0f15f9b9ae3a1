#pragma once

#include <QList>
#include <QString>

#include "core/mail/EmailMessage.h"

// Where the mail page gets the pages it attaches: the pool's standings and
// each entrant's bracket, each a complete HTML page built in memory. The
// pool session provides the real pages (see the e-mail page's
// setAttachmentProvider); a provider brings the scores and reports up to date
// itself before it builds a page.
class MailAttachmentProvider {
public:
    virtual ~MailAttachmentProvider() = default;

    // The standings: the first web page of the pool's first report and then of
    // its second, each with at most "Web Table Rows Count" rows, under the file
    // name the web site gives that page; a report that has no place in the
    // report list gives no page. False with the message to show when the pages
    // cannot be built.
    virtual bool standingsPages(QList<EmailAttachment> &pages, QString &error) = 0;

    // The bracket page of the entry with this ID, under bracketFileName(). False
    // with the message to show when it cannot be built.
    virtual bool bracketPage(qint32 entryId, EmailAttachment &page, QString &error) = 0;
};

namespace MailAttachments {

// "bracket", the entry's ID and the web page extension (".htm" unless the pool
// sets "Web Reports Extension").
QString bracketFileName(qint32 entryId, const QString &webPageExtension);

} // namespace MailAttachments
