/*
 * Example: entry 7 with ".htm" gives "bracket7.htm".
 */
#include "core/mail/MailAttachments.h"

namespace MailAttachments {

QString bracketFileName(qint32 entryId, const QString &webPageExtension) {
    return QStringLiteral("bracket") + QString::number(entryId) + webPageExtension;
}

} // namespace MailAttachments
