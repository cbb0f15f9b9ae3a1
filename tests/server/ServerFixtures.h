#pragma once

#include <QList>
#include <QMap>
#include <QPair>
#include <QProcess>
#include <QString>

#include <functional>

#include "core/platform/Http.h"

class PhpServer;

// Requests to our web server as the application and the generated entry forms send
// them, shared by the server's tests.
namespace ServerFixtures {

using Form = QList<QPair<QString, QString>>;

// A consistent bracket of games 1-63 (team IDs joined by ","), the play-in games
// 64-67 empty: every game goes to the team of its upper or its lower feeder,
// chosen by the bits of `variant`.
QString bracketPicks(quint32 variant = 0);

// A form post to a script of php/database/, given `timeoutSeconds` for its answer.
Http::Result post(const PhpServer &server, const QString &script, const Form &form,
                  int timeoutSeconds = Http::kDefaultTimeoutSeconds);

// A form post as post() sends it, from another address of the loopback network
// (such as "127.0.0.2"), so that the server sees another client.
Http::Result postFrom(const PhpServer &server, const QString &localAddress, const QString &script,
                      const Form &form);

// Posts every form to the script from `clients` threads at once, each thread taking
// the next form as soon as its last request is answered. The replies in form order.
// `send` makes each request (by default once, with Http::perform).
QList<Http::Result> postInParallel(const PhpServer &server, const QString &script, const QList<Form> &forms,
                                   int clients,
                                   const std::function<Http::Result(const Http::Request &)> &send = {});

// How many replies have this status.
int countStatus(const QList<Http::Result> &replies, int status);

// Sets up an account and returns its manager ID, empty when it was refused.
QString account(const PhpServer &server, const QString &key, const QString &password);

// The account fields of a database request.
Form dbFields(const QString &id, const QString &file, const QString &password, const QString &key);

// The fields a generated entry form posts to insertBracketIntoDB.php (database only).
Form entryForm(const QString &key, const QString &id, const QString &file, const QString &name,
               const QString &email, const QString &picks);

// The fields the shared form posts to SendMail_WebEntry_Secure.php.
Form mailForm(const QString &recipient, const QString &name, const QString &email,
              const QString &picks = bracketPicks());

// Sets one field of a form, appending it when the form lacks it.
void setField(Form &form, const QString &name, const QString &value);

// The mail sent so far that has this whole header line ("To: boss@example.org").
QStringList mailWith(const PhpServer &server, const QString &header);

// The newest confirmation link mailed to the address, empty when none was.
QString confirmationLink(const PhpServer &server, const QString &address);

// Opens the newest confirmation link mailed to the address and presses its Confirm
// button; the reply of the button's post (an empty failure when no link was mailed).
Http::Result confirmAddress(const PhpServer &server, const QString &address,
                            int timeoutSeconds = Http::kDefaultTimeoutSeconds);

// Replaces the data folder's config.ini with these settings; from the next request
// the server reads them (those not set in its environment).
bool writeConfig(const PhpServer &server, const QMap<QString, QString> &settings);

// Moves the server's clock on: from the next request its time is `seconds` later
// than the real one (TH_CLOCK_OFFSET in the data folder's config.ini).
bool setClockOffset(const PhpServer &server, int seconds);

// Holds the write lock of the server's database from another connection, as a long
// write of another program would, until release() or the end of the object.
class DatabaseLock {
public:
    explicit DatabaseLock(const PhpServer &server);
    ~DatabaseLock();
    DatabaseLock(const DatabaseLock &) = delete;
    DatabaseLock &operator=(const DatabaseLock &) = delete;

    bool isHeld() const { return m_held; }
    void release();

private:
    QProcess m_holder;
    bool m_held = false;
};

} // namespace ServerFixtures
