/*
 * Reads and writes the pool's online bracket database account, builds the posts that carry its
 * code, and reads the server's replies. Account::load takes the account keys from pool settings.
 * It takes the code from the legacy "DB password" entry when present, else from the keyring under
 * a key made of the manager key and the script folder. writeTo and saveCode store the two apart,
 * so the code leaves the pool. The judge functions classify reply text by marker strings, and
 * elementValue pulls out and decodes single elements.
 */
#include "core/webdb/OnlineDatabase.h"

#include <QRegularExpression>
#include <QUrl>

#include <limits>

#include "core/model/PoolSettings.h"
#include "core/platform/Keyring.h"
#include "core/store/FileClass.h"
#include "core/store/TallyhouseGlobals.h"
#include "core/webdb/MakerServer.h"
#include "core/webdb/ServerRequest.h"

namespace OnlineDatabase {

// Scans once from left to right. At each '&' the table is tried in order and the first matching
// entity becomes its character; otherwise the '&' is copied as is. Output is never scanned again,
// so "&amp;lt;" yields "&lt;", not "<".
QString decodeElementText(QStringView text) {
    static const QPair<QLatin1StringView, QChar> entities[] = {
        {QLatin1StringView("&amp;"), QLatin1Char('&')},  {QLatin1StringView("&lt;"), QLatin1Char('<')},
        {QLatin1StringView("&gt;"), QLatin1Char('>')},   {QLatin1StringView("&#32;"), QLatin1Char(' ')},
        {QLatin1StringView("&#13;"), QLatin1Char('\r')}, {QLatin1StringView("&#10;"), QLatin1Char('\n')},
        {QLatin1StringView("&#9;"), QLatin1Char('\t')},
    };
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        bool decoded = false;
        if (text[i] == QLatin1Char('&')) {
            for (const auto &[entity, ch] : entities) {
                if (text.mid(i).startsWith(entity)) {
                    out += ch;
                    i += entity.size();
                    decoded = true;
                    break;
                }
            }
        }
        if (!decoded)
            out += text[i++];
    }
    return out;
}

QString elementValue(const QString &text, const QString &tag) {
    // The raw text that GetTagValue returns is decoded afterwards, so entities inside the element
    // become characters.
    return decodeElementText(TallyhouseGlobals::GetTagValue(text, tag, 1));
}

// ---------------------------------------------------------------- account

namespace {

// The script folder of an account: its own server's when it keeps its
// database there and the path is an http(s) folder, else the web server's.
QString scriptFolder(bool ownServer, const QString &serverPath) {
    // The own server's path is trimmed before both checks and returned trimmed.
    if (ownServer) {
        const QString path = serverPath.trimmed();
        // Only a folder of an http(s) server: a stored text of anything else
        // would send the account's code elsewhere.
        if (MakerServer::isHttpUrl(path) && path.endsWith(QLatin1Char('/')))
            return path;
    }
    // An own-server path that fails either check falls back to the web server's folder, and
    // keyringKey then uses that folder too.
    return MakerServer::scriptFolderUrl();
}

} // namespace

QString Account::keyringKey(const QString &mgrKey, const QString &server) {
    // The address as QUrl writes it: one entry whatever the case of the host.
    const QString folder = QUrl(server.trimmed()).toString(QUrl::NormalizePathSegments);
    // Both parts are trimmed so that stray spaces give the same entry. A different manager key or
    // folder gives a different key, so a code saved under one is not found under the other.
    return QStringLiteral("Online bracket database code of %1 at %2").arg(mgrKey.trimmed(), folder);
}

QString Account::server() const {
    return scriptFolder(ownServer, serverPath);
}

Account Account::load(const FileClass &store, Keyring &keyring, QString *keyringError) {
    // Cleared first, so an empty error afterwards means the keyring was read or was not needed.
    if (keyringError)
        keyringError->clear();
    Account a;
    a.mgrId = PoolSettings::dbPoolMgrId.get(store);
    a.mgrKey = PoolSettings::dbPoolMgrKey.get(store);
    a.fileId = PoolSettings::dbPoolFileId.get(store);
    a.serverPath = PoolSettings::dbServerPath.get(store);
    a.ownServer = PoolSettings::dbStoreFilesOnMyServer.get(store);
    // A legacy code in the pool wins, and the keyring is then not read at all; only an absent key,
    // not an empty value, sends load to the keyring.
    if (store.HasKey(kPasswordKey)) {
        a.password = store.GetString(kPasswordKey, QString());
    } else {
        QString secret;
        // The key uses server(), so ownServer and serverPath must already be loaded; a failed read
        // leaves the password empty.
        if (keyring.read(keyringKey(a.mgrKey, a.server()), secret, keyringError))
            a.password = secret;
    }
    return a;
}

bool Account::saveCode(Keyring &keyring, QString *error) const {
    const QString key = keyringKey(mgrKey, server());
    // An empty code removes the keyring entry rather than storing an empty secret.
    return password.isEmpty() ? keyring.remove(key, error) : keyring.write(key, password, error);
}

void Account::writeTo(FileClass &store) const {
    // Writes no code anywhere; the code reaches the keyring only through saveCode.
    PoolSettings::dbPoolMgrId.set(store, mgrId);
    PoolSettings::dbPoolMgrKey.set(store, mgrKey);
    // The code never stays in the pool file.
    store.DeletePref(kPasswordKey);
    PoolSettings::dbPoolFileId.set(store, fileId);
    PoolSettings::dbServerPath.set(store, serverPath);
    PoolSettings::dbStoreFilesOnMyServer.set(store, ownServer);
}

// Returns false in three cases: when there is no legacy entry; when the legacy code is empty, in
// which case the entry is just deleted; and when the keyring write fails, which leaves the entry
// in the pool. The entry is deleted only after a successful write, so the code is not lost in
// between.
bool moveCodeToKeyring(FileClass &store, Keyring &keyring) {
    if (!store.HasKey(kPasswordKey))
        return false;
    // The legacy entry exists here, so load reads the code from the pool and does not consult the
    // keyring.
    const Account account = Account::load(store, keyring);
    if (account.password.isEmpty()) {
        store.DeletePref(kPasswordKey);
        return false;
    }
    if (!account.saveCode(keyring))
        return false;
    store.DeletePref(kPasswordKey);
    // The result says whether the keyring holds the code for this session only, not whether the
    // move happened.
    return keyring.sessionOnly(Account::keyringKey(account.mgrKey, account.server()));
}

Form Account::fields() const {
    // These four come first in every account post; accountPost appends any extra fields after
    // them.
    return {{QStringLiteral("poolMgrID"), mgrId},
            {QStringLiteral("poolFileID"), fileId},
            {QStringLiteral("password"), password},
            {QStringLiteral("poolMgrKey"), mgrKey}};
}

QString scriptBase(const FileClass &store) {
    return scriptFolder(PoolSettings::dbStoreFilesOnMyServer.get(store),
                        PoolSettings::dbServerPath.get(store));
}

Http::Request accountPost(const FileClass &store, const Account &account, const QString &script,
                          const Form &extra, qint64 maxBodyBytes) {
    Form form = account.fields();
    form << extra;
    // The address is built from the account's own server() folder, not from scriptBase(store); the
    // two agree when the account was loaded from the same store.
    return ServerRequest::secretFormPostTo(account.server() + script, form, store,
                                           Http::kDefaultTimeoutSeconds, maxBodyBytes);
}

QString checkAccount(const QString &code, const QString &fileIndex, bool ownServer, const QString &path,
                     bool *codeTooShort) {
    // Reset first, so the flag ends up true only when the length check is what failed.
    if (codeTooShort)
        *codeTooShort = false;
    // Characters as the server counts them: a letter outside the basic plane is one.
    if (code.toUcs4().size() < kMinCodeLength) {
        if (codeTooShort)
            *codeTooShort = true;
        return kCodeTooShortMessage;
    }
    // Checks run in order and the first failure is returned: code length, then file index, then,
    // for an own server, the trailing slash before the scheme.
    if (fileIndex.isEmpty())
        return QStringLiteral("A file index is required.");
    if (ownServer) {
        if (!path.endsWith(QLatin1Char('/')))
            return QStringLiteral("Path needs to be to a directory (must end with '/')");
        // The address must start with the scheme: one that merely holds
        // "http://" somewhere could post the code anywhere.
        if (!MakerServer::isHttpUrl(path.trimmed()))
            return QStringLiteral("Path needs to a valid http link");
    }
    // An empty result means the Save may go on.
    return QString();
}

Http::Request passwordRequest(const FileClass &store, const QString &mgrKey, const QString &currentCode,
                              const QString &newCode) {
    Form form{{QStringLiteral("poolMgrKey"), mgrKey}};
    // Example: with current code "oldcode1" and new code "newcode2", the form sends
    // password=oldcode1 and newPassword=newcode2. With no current code, or with the same code, it
    // sends only password=newcode2.
    if (!currentCode.isEmpty() && currentCode != newCode) {
        form << QPair<QString, QString>{QStringLiteral("password"), currentCode}
             << QPair<QString, QString>{QStringLiteral("newPassword"), newCode};
    } else {
        form << QPair<QString, QString>{QStringLiteral("password"), newCode};
    }
    // Always goes to the web server's script folder, even for an own-server account;
    // secretFormPostTo keeps a plain-http post away from the proxy.
    return ServerRequest::secretFormPostTo(MakerServer::scriptUrl(kPasswordScript), form, store);
}

PasswordReply judgePasswordReply(const Http::Result &result) {
    PasswordReply reply;
    const QString text = result.text();
    // A reply without the closing element "</Pool Manager ID>" is a failure, whatever its status.
    if (!text.contains(QLatin1String("</Pool Manager ID>"))) {
        reply.message = QStringLiteral("Invalid response from database. Password could not be set.");
        // The server says why in a sentence (a wrong current code, a code too
        // short for it); a page or anything longer is not shown.
        const QString said = text.trimmed();
        // Example: a plain "Wrong code." is appended to the message; an HTML page, or any text
        // containing '<' or longer than 300 characters, is left out.
        if (!said.isEmpty() && said.size() <= 300 && !said.contains(QLatin1Char('<')))
            reply.message += QLatin1Char(' ') + said;
        return reply;
    }
    reply.ok = true;
    reply.mgrId = elementValue(text, QStringLiteral("Pool Manager ID"));
    return reply;
}

bool otherCodeRefused(const Http::Result &result) {
    // Both the 403 status and this exact sentence are required; either one alone is not this
    // refusal.
    return result.status == 403 &&
           result.text().contains(QLatin1String("this pool manager key already has another security code."));
}

// ---------------------------------------------------------------- panel

QueryReply judgeQueryReply(const QString &reply, const QString &fileId) {
    // Checks go in order. A denial marker wins even inside an otherwise valid reply, then the
    // "Tallyhouse Brackets Query" marker must be present, then at least one "</row>".
    QueryReply q;
    if (reply.contains(QLatin1String("Database Access denied"))) {
        q.kind = QueryReply::Kind::Denied;
        // The server's whole reply is shown, followed by the advice.
        q.status = reply + QStringLiteral(" Check your Database settings and try again.");
        return q;
    }
    if (!reply.contains(QLatin1String("Tallyhouse Brackets Query"))) {
        q.kind = QueryReply::Kind::Invalid;
        q.status =
            QStringLiteral("Server or connection problem: Database access returned an invalid response.");
        return q;
    }
    const QString end = QStringLiteral("</row>");
    if (!reply.contains(end)) {
        q.kind = QueryReply::Kind::NoRows;
        q.status = QStringLiteral("No records were found for File ID: ") + fileId;
        return q;
    }
    q.kind = QueryReply::Kind::Rows;
    static const QString names[kColumns] = {QStringLiteral("rowID"),        QStringLiteral("poolMgrID"),
                                            QStringLiteral("poolFileID"),   QStringLiteral("bracketName"),
                                            QStringLiteral("bracketEmail"), QStringLiteral("bracketData"),
                                            QStringLiteral("time")};
    // Splitting on "</row>" gives one more piece than there are rows: three rows give four pieces,
    // the last holding whatever follows the final row, so n is 3.
    const QStringList pieces = reply.split(end);
    const qsizetype n = pieces.size() - 1;
    q.rows.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        // The end tag is added back so that GetTagValue finds a complete row element in the piece.
        const QString row = TallyhouseGlobals::GetTagValue(pieces.at(i) + end, QStringLiteral("row"), 1);
        if (i == 0)
            q.columns = int(qMin<qsizetype>(row.count(QLatin1String("</")), kColumns));
        QStringList cells;
        // Cells are taken by name in the fixed order of names, so each row has seven entries
        // whatever order the server writes its elements in.
        for (const QString &name : names)
            cells << elementValue(row, name);
        q.rows << cells;
    }
    q.status = QString::number(n) + QStringLiteral(" record(s) available for import");
    return q;
}

QString rowsToDelete(const QStringList &chosenIds) {
    // With no chosen rows, the request asks for every row.
    if (chosenIds.isEmpty())
        return QStringLiteral("ALL");
    QStringList ids;
    // Example: chosen IDs "4", "7", "9" give "9,7,4".
    for (qsizetype i = chosenIds.size() - 1; i >= 0; --i)
        ids << chosenIds.at(i);
    return ids.join(QLatin1Char(','));
}

bool deleteConfirmed(const Http::Result &result) {
    // The transport must succeed, the status must be 200 and the sentence must be present;
    // anything less counts as not deleted.
    return result.ok() && result.status == 200 &&
           result.text().contains(QLatin1String("were deleted from the database."));
}

qint32 rowId(const QString &cell) {
    // Only digits at the start, after optional whitespace, count: " 12abc" gives 12, and "a12"
    // gives 0.
    static const QRegularExpression leading(QStringLiteral("^\\s*(\\d+)"));
    const QRegularExpressionMatch m = leading.match(cell);
    if (!m.hasMatch())
        return 0;
    bool ok = false;
    const qlonglong n = m.captured(1).toLongLong(&ok);
    // A number above qint32's maximum, or one too long for toLongLong, gives the maximum rather
    // than wrapping: "3000000000" gives 2147483647.
    return ok && n <= std::numeric_limits<qint32>::max() ? qint32(n) : std::numeric_limits<qint32>::max();
}

} // namespace OnlineDatabase
