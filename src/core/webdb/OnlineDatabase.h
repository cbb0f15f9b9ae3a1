#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include "core/model/PoolSettings.h"
#include "core/platform/Http.h"

class FileClass;
class Keyring;

// The online bracket database: the pool's account on the web server, the
// query and delete requests of the database panel, how their replies read,
// and the import of the brackets they list.
namespace OnlineDatabase {

using Form = QList<QPair<QString, QString>>;

// not a setting key: the account's code, read from pools of earlier editions
// only and moved into the keyring (the account's other keys are settings)
inline const QString kPasswordKey = QStringLiteral("DB password");

inline const QString kQueryScript = QStringLiteral("getTallyhouseBrackets.php");
inline const QString kDeleteScript = QStringLiteral("deleteBrackets.php");
inline const QString kPasswordScript = QStringLiteral("setPoolMgrPassword.php");

inline const QString kNoNetworkMessage =
    QStringLiteral("You must be connected to the internet for this feature to work.");

// Text of a reply element as the server writes it: "&amp;", "&lt;", "&gt;",
// "&#32;", "&#13;", "&#10;" and "&#9;" stand for their characters; nothing
// else is decoded.
QString decodeElementText(QStringView text);
// The decoded text of the first element of that name (GetTagValue).
QString elementValue(const QString &text, const QString &tag);

// The pool's account. The security code is kept in the keyring under the
// manager key and the folder of the scripts it is sent to, never in the pool:
// a pool that names another server finds no code for it. A pool of an
// earlier edition may still hold "DB password", which is read and moved to
// the keyring at the next save.
struct Account {
    QString mgrId;
    QString mgrKey;
    QString password;
    QString fileId;
    QString serverPath;
    bool ownServer = false;

    static QString keyringKey(const QString &mgrKey, const QString &server);
    // keyringError (when given) is set to why the keyring could not be read,
    // empty when it was (Keyrings::askAgainNotice tells the user).
    static Account load(const FileClass &store, Keyring &keyring, QString *keyringError = nullptr);
    // True when the pool holds an account, whose code is then needed.
    bool stored() const { return !mgrKey.isEmpty(); }
    // The folder of the scripts that this account's code is sent to.
    QString server() const;
    // Keeps the code in the keyring for server() (an empty one is removed).
    // False, with the keyring's message, when it could not be kept.
    bool saveCode(Keyring &keyring, QString *error = nullptr) const;
    // Writes the account keys into the store and removes a code left there.
    void writeTo(FileClass &store) const;
    // The four fields of a query or delete: poolMgrID, poolFileID, password, poolMgrKey.
    Form fields() const;
};

// Where the query and delete scripts are: "DB Server Path" when the pool
// keeps its database on its own server and the path is an http(s) folder,
// else the web server's database folder.
QString scriptBase(const FileClass &store);

// A query or delete of the panel: the account's fields and `extra` posted
// to the script under scriptBase, the pool's proxy only as
// ServerRequest::secretFormPostTo allows it.
Http::Request accountPost(const FileClass &store, const Account &account, const QString &script,
                          const Form &extra = {}, qint64 maxBodyBytes = 64 * 1024);

// A code that an earlier edition kept in the pool ("DB password") goes into
// the keyring (or this session's memory) and out of the pool, marked to be
// saved. Left where it is when the keyring refuses it. True when it is now
// held for this session only.
bool moveCodeToKeyring(FileClass &store, Keyring &keyring);

// ---- the account window ----

// The fewest characters of a security code: the web server refuses a
// shorter new code, so the window refuses it before sending it.
inline constexpr int kMinCodeLength = 8;
inline const QString kCodeTooShortMessage =
    QStringLiteral("Security code must be at least eight characters.");

// Why a Save of the account window cannot go on (its status text), or empty.
// codeTooShort is set when the code is refused for its length (fewer than
// kMinCodeLength characters, counted as the server counts them).
QString checkAccount(const QString &code, const QString &fileIndex, bool ownServer, const QString &path,
                     bool *codeTooShort = nullptr);
// The password request: the manager key and the code; when the account has a
// code already and a new one is chosen, the current code as "password" and the
// new one as "newPassword", so that the server can check the current one.
Http::Request passwordRequest(const FileClass &store, const QString &mgrKey, const QString &currentCode,
                              const QString &newCode);
struct PasswordReply {
    bool ok = false;
    QString mgrId;   // the "Pool Manager ID" element, unchanged
    QString message; // the status text when not ok
};
PasswordReply judgePasswordReply(const Http::Result &result);
// True when the server refused a password request because the manager key
// has another code than the one sent as "password".
bool otherCodeRefused(const Http::Result &result);

// ---- the panel ----

inline constexpr int kColumns =
    7; // rowID, poolMgrID, poolFileID, bracketName, bracketEmail, bracketData, time
inline constexpr int kDataColumn = 5;

struct QueryReply {
    enum class Kind { Denied, Invalid, NoRows, Rows };
    Kind kind = Kind::Invalid;
    QString status;          // the status line
    int columns = 0;         // Rows: the column count
    QList<QStringList> rows; // Rows: seven decoded cells each
};
QueryReply judgeQueryReply(const QString &reply, const QString &fileId);

// The "rowsToDelete" field: "ALL" without a chosen row, else the chosen IDs
// (given top to bottom) from the bottom up, joined by ",".
QString rowsToDelete(const QStringList &chosenIds);
// True when the server answered a delete as done.
bool deleteConfirmed(const Http::Result &result);

// The leading decimal number of a row ID cell, 0 when it has none.
qint32 rowId(const QString &cell);

} // namespace OnlineDatabase
