#pragma once

#include <QFile>
#include <QList>
#include <QPair>
#include <QString>
#include <QTemporaryDir>

#include "core/mail/MailAttachments.h"
#include "core/model/PoolRecords.h"
#include "core/pool/PoolDocument.h"
#include "core/store/ThCrypt.h"
#include "support/SamplePool.h"
#include "support/ScriptedPrompter.h"

// Pools and report pages for the mail tests. Header-only, shared by the core
// and the GUI tests of the mail page.
namespace MailPools {

struct Entrant {
    QString name;
    QString email;
    bool paid = false;
    bool bogus = false;
};

// Opens into doc a pool file holding these entrants (IDs 1, 2, ... in order)
// and these settings, as the application opens any pool file.
inline bool open(PoolDocument &doc, const QList<Entrant> &entrants,
                 const QList<QPair<QString, QString>> &settings = {}) {
    FileClass store = SamplePool::store(0);
    QList<EntryClass> entries{SamplePool::entry(0)};
    for (int i = 0; i < entrants.size(); ++i) {
        EntryClass e = SamplePool::entry(i + 1);
        e.ID = i + 1;
        e.name = entrants[i].name;
        e.email = entrants[i].email;
        e.paid = entrants[i].paid;
        e.bogus = entrants[i].bogus;
        entries << e;
    }
    PoolRecords::Set_TH_Array_Entry(store, QStringLiteral("Pool Entries"), entries);
    store.SetInteger(QStringLiteral("Next ID"), int(entrants.size()));
    for (const auto &[key, value] : settings)
        store.SetString(key, value);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Mail Pool.thl"));
    ScriptedPrompter prompter;
    if (!ThCrypt::EncryptFile(store.WriteDataString(), path, prompter))
        return false;
    return doc.OpenFileData(path).opened();
}

// Fixed report pages: two standings pages and a bracket page per entry ID,
// each with text outside ASCII; records what was asked and can be told to fail.
class FixedPages : public MailAttachmentProvider {
public:
    static QByteArray standingsHtml(int n) {
        return QStringLiteral(
                   "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Standings %1</title>"
                   "</head><body><h1>Standings %1 \u2014 M\u00fcller leads</h1>\n<table><tr><td>1</td>"
                   "</tr></table></body></html>\n")
            .arg(n)
            .toUtf8();
    }
    static QByteArray bracketHtml(qint32 id) {
        return QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Bracket %1</title>"
                              "</head><body><p>Bracket of entry %1 \u00e9</p></body></html>\n")
            .arg(id)
            .toUtf8();
    }

    bool standingsPages(QList<EmailAttachment> &pages, QString &error) override {
        ++standingsCalls;
        if (!failWith.isEmpty()) {
            error = failWith;
            return false;
        }
        pages << EmailAttachment{QStringLiteral("Standings.htm"), standingsHtml(1)}
              << EmailAttachment{QStringLiteral("Pick_Summary.htm"), standingsHtml(2)};
        return true;
    }
    bool bracketPage(qint32 entryId, EmailAttachment &page, QString &error) override {
        bracketIds << entryId;
        if (!failWith.isEmpty()) {
            error = failWith;
            return false;
        }
        page = EmailAttachment{MailAttachments::bracketFileName(entryId, QStringLiteral(".htm")),
                               bracketHtml(entryId)};
        return true;
    }

    QString failWith;
    int standingsCalls = 0;
    QList<qint32> bracketIds;
};

} // namespace MailPools
