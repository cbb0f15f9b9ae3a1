/*
 * Builds the messages of one SMTP send from what the mail page holds, and turns the batch result
 * back into a status line and a list of failures. plan() reads the To field through Recipients,
 * sets aside the invalid addresses, and makes either one shared message or one message per address
 * with bracket pages from the attachment provider. summary() and failures() must be given the same
 * Plan that was sent, because summary() pairs plan.messages with result.messages by index.
 * accountDefined() only checks that a server and a sender's address are stored.
 */
#include "core/mail/EmailSend.h"

#include "core/mail/MailAttachments.h"
#include "core/mail/Recipients.h"
#include "core/mail/SmtpAccount.h"
#include "core/model/EntryClass.h"
#include "core/model/PoolSettings.h"
#include "core/platform/BackgroundTask.h"
#include "core/store/FileClass.h"

namespace EmailSend {

namespace {

const QString kNoPages = QStringLiteral("No report pages are available to attach.");

QString invalidText(const QStringList &addresses) {
    return QStringLiteral("Not a valid email address: %1").arg(addresses.join(QLatin1String(", ")));
}

} // namespace

bool accountDefined(const FileClass &store) {
    return !PoolSettings::smtpServer.get(store).isEmpty() &&
           !PoolSettings::smtpEmailAddress.get(store).isEmpty();
}

Plan plan(const Draft &draft, const FileClass &store, const QList<EntryClass> &entries,
          MailAttachmentProvider *pages) {
    Plan p;
    // smtpAddresses() already trims, drops empty fields and removes duplicates, so an empty list
    // means the To field held only separators or spaces.
    const QStringList addresses = Recipients::smtpAddresses(draft.to);
    if (addresses.isEmpty()) {
        p.error = QString::fromLatin1(kNoRecipient);
        return p;
    }
    // An address that is not valid is left out and named in the outcome; the
    // others are sent.
    p.invalid = Recipients::invalidAddresses(addresses);
    if (p.invalid.size() == addresses.size()) {
        p.error = invalidText(p.invalid);
        p.invalid.clear();
        return p;
    }
    QStringList valid;
    // The exact match is enough because invalid was built from these same strings.
    for (const QString &address : addresses)
        if (!p.invalid.contains(address))
            valid << address;
    const QString fromAddress = PoolSettings::smtpEmailAddress.get(store);
    // Each call appends one X-Mailer header, so it must run exactly once per message.
    const auto fill = [&](EmailMessage &m, const QString &body) {
        m.fromAddress = fromAddress;
        m.subject = draft.subject;
        m.body = body;
        m.html = draft.html;
        m.headers.append({QStringLiteral("X-Mailer"), QString::fromLatin1(kXMailer)});
    };

    if (draft.attachment == AttachBrackets) {
        if (!pages) {
            p.error = kNoPages;
            return p;
        }
        // Built once for the whole loop. The indexes it holds point into entries, which is why
        // entries.at(index) is used below.
        const QHash<QString, QList<int>> byAddress = Recipients::entriesByAddress(entries);
        for (const QString &address : std::as_const(valid)) {
            BackgroundTask::yield();
            const QList<int> owners = byAddress.value(Recipients::addressKey(address));
            // An address that no entry has gets no message and is only reported in withoutEntry.
            if (owners.isEmpty()) {
                p.withoutEntry << address;
                continue;
            }
            EmailMessage m;
            // fromName is not set on this branch, so bracket messages go from the bare address.
            fill(m, draft.body + QStringLiteral("\r\n"));
            m.to = {address};
            for (int index : owners) {
                EmailAttachment page;
                // The first page that cannot be built drops every message planned so far and
                // leaves the provider's error in p.error.
                if (!pages->bracketPage(entries.at(index).ID, page, p.error)) {
                    p.messages.clear();
                    return p;
                }
                m.attachments << page;
            }
            p.messages << m;
        }
        // Reached only when every valid address lacked an entry.
        if (p.messages.isEmpty())
            p.error = QStringLiteral("No entry has an address of the To: field, so no bracket was sent.");
    } else {
        EmailMessage m;
        fill(m, draft.body);
        m.fromName = PoolSettings::smtpEmailName.get(store);
        (draft.bcc ? m.bcc : m.to) = valid;
        if (draft.attachment == AttachStandings) {
            if (!pages) {
                p.error = kNoPages;
                return p;
            }
            // On failure the provider's error stays in p.error and the message is not added.
            if (!pages->standingsPages(m.attachments, p.error))
                return p;
        }
        p.messages << m;
    }
    // One message with a problem drops all of them, so a send is never partly planned.
    for (const EmailMessage &m : std::as_const(p.messages)) {
        const QString problem = m.problem();
        if (!problem.isEmpty()) {
            p.error = problem;
            p.messages.clear();
            break;
        }
    }
    return p;
}

// Example: invalid ["a"] and one message to two addresses, sent with one refused, gives total = 1
// + 2 = 3 and sent = 2 − 1 = 1, so the result is "Error occured: 1 of 3 sent; not a valid email
// address: a; refused: ...".
QString summary(const Smtp::BatchResult &result, const Plan &plan) {
    // Recipients are counted, not messages: those of every planned message and
    // the addresses left out as not valid.
    int total = int(plan.invalid.size());
    int sent = 0;
    for (qsizetype i = 0; i < plan.messages.size(); ++i) {
        const EmailMessage &m = plan.messages.at(i);
        const int count = int(m.to.size() + m.bcc.size());
        total += count;
        // result may hold fewer messages than the plan; a missing one counts as nothing sent.
        if (i < result.messages.size() && result.messages.at(i).sent)
            sent += count - int(result.messages.at(i).refused.size());
    }
    QStringList refused;
    for (const Smtp::Refusal &r : result.refusals())
        refused << r.address;
    // Any invalid address keeps sent below total, so a plan with one can never report complete.
    const bool complete = sent == total && result.connectionError.isEmpty() && !result.cancelled;
    QString text =
        complete ? QString::fromLatin1(kEmailSent)
                 : QStringLiteral("%1: %2 of %3 sent").arg(QLatin1String(kErrorOccured)).arg(sent).arg(total);
    // A cancel replaces whatever text was chosen above.
    if (result.cancelled)
        text = QStringLiteral("Disconnected: %1 of %2 sent").arg(sent).arg(total);
    if (!plan.invalid.isEmpty())
        text += QStringLiteral("; not a valid email address: ") + plan.invalid.join(QLatin1String(", "));
    if (!refused.isEmpty())
        text += QStringLiteral("; refused: ") + refused.join(QLatin1String(", "));
    if (!plan.withoutEntry.isEmpty())
        text += QStringLiteral("; no entry has ") + plan.withoutEntry.join(QLatin1String(", "));
    return text;
}

QString failures(const Smtp::BatchResult &result, const Plan &plan) {
    QStringList lines;
    if (!plan.invalid.isEmpty())
        lines << invalidText(plan.invalid);
    for (const Smtp::MessageResult &m : result.messages) {
        for (const Smtp::Refusal &r : m.refused)
            lines << r.address + QStringLiteral(": ") + r.reply;
        // A message's own error is added only when it repeats neither the connection error, listed
        // last, nor the reply of its last refusal, which is already listed.
        if (m.attempted && !m.sent && !m.error.isEmpty() && m.error != result.connectionError &&
            (m.refused.isEmpty() || m.error != m.refused.constLast().reply))
            lines << m.error;
    }
    if (!result.connectionError.isEmpty())
        lines << result.connectionError;
    return lines.join(u'\n');
}

} // namespace EmailSend
