/*
 * Sends finished messages over SMTP with libcurl and tells a server's refusal from a connection
 * failure. sendBatch checks the host and port, sets up one easy handle and reuses it for every
 * envelope, which lets libcurl keep one connection open. Dialogue follows the protocol lines that
 * libcurl's debug callback reports, recording the greeting and the refusals of the sender,
 * recipients or data. readData feeds each body, and progress aborts on the cancel flag. SmtpClient
 * runs sendBatch on its WorkerThread, posts connected and messageDone back to its own thread, and
 * emits finished with the shared result once the thread is done.
 */
#include "core/platform/Smtp.h"

#include <QRegularExpression>

#include <curl/curl.h>

#include <mutex>

namespace Smtp {

namespace {

// curl_global_init must run before any easy handle exists; call_once runs it just once, even when
// batches start on several threads.
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// These deleters let unique_ptr free the handle and the recipient list on every return path.
struct EasyDeleter {
    void operator()(CURL *c) const { curl_easy_cleanup(c); }
};
struct SlistDeleter {
    void operator()(curl_slist *l) const { curl_slist_free_all(l); }
};

// What the server said, followed from libcurl's account of the dialogue: the
// commands going out (never their arguments beyond a recipient's address) and
// the replies coming in.
struct Dialogue {
    std::function<void()> connected;
    bool greeted = false;
    // Stays empty until the first command is sent, which is how received() recognises the
    // greeting.
    QByteArray command; // verb of the last command sent
    QString recipient;  // address of the last RCPT
    QStringList replyLines;
    // Per message:
    QList<Refusal> refused;
    QString messageRefusal; // reply refusing the sender or the data
    QString lastReply;

    // greeted is kept, so connected fires only once per batch even though this runs before every
    // message.
    void startMessage() {
        command.clear();
        recipient.clear();
        replyLines.clear();
        refused.clear();
        messageRefusal.clear();
        lastReply.clear();
    }

    void sent(const QByteArray &line) {
        static const QList<QByteArray> verbs{"EHLO", "HELO", "STARTTLS", "AUTH", "MAIL",
                                             "RCPT", "DATA", "RSET",     "QUIT", "NOOP"};
        const QByteArray verb = line.left(line.indexOf(' ')).trimmed().toUpper();
        // Lines that are no command (the answers of a login) leave the command as it was.
        if (!verbs.contains(verb))
            return;
        command = verb;
        if (verb == "RCPT") {
            const qsizetype open = line.indexOf('<'), close = line.lastIndexOf('>');
            recipient = open >= 0 && close > open ? QString::fromUtf8(line.mid(open + 1, close - open - 1))
                                                  : QString();
        }
    }

    void received(const QByteArray &line) {
        // A line shorter than three bytes cannot hold a reply code.
        if (line.size() < 3)
            return;
        replyLines << QString::fromUtf8(line);
        // A multiline reply is gathered until its last line: "250-SIZE" then "250 OK" become one
        // reply joined by a newline.
        if (line.size() > 3 && line.at(3) == '-')
            return; // more lines of the same reply follow
        const int code = line.left(3).toInt();
        const QString reply = replyLines.join(u'\n');
        replyLines.clear();
        lastReply = reply;
        // The greeting is a 220 that arrives before any command has been sent.
        if (!greeted && command.isEmpty() && code == 220) {
            greeted = true;
            if (connected)
                connected();
            return;
        }
        // Codes below 400, such as 354 after DATA, refuse nothing.
        if (code < 400)
            return;
        // A 4xx or 5xx after RCPT refuses only that address, and one after MAIL or DATA refuses
        // the whole message. Failed replies to other commands, such as AUTH or STARTTLS, are left
        // to libcurl's result code.
        if (command == "RCPT")
            refused.append(Refusal{recipient, reply});
        else if (command == "MAIL" || command == "DATA")
            messageRefusal = reply;
    }
};

// Only protocol lines going out and coming in are followed; body data and libcurl's info text are
// ignored. A chunk may hold several lines, each trimmed of its CR before it is handed on.
int debugCallback(CURL *, curl_infotype type, char *data, size_t size, void *userData) {
    auto *d = static_cast<Dialogue *>(userData);
    if (type != CURLINFO_HEADER_IN && type != CURLINFO_HEADER_OUT)
        return 0;
    const QByteArray chunk(data, qsizetype(size));
    for (QByteArray line : chunk.split('\n')) {
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        if (type == CURLINFO_HEADER_OUT)
            d->sent(line);
        else
            d->received(line);
    }
    return 0;
}

struct Upload {
    const QByteArray *data = nullptr;
    qsizetype offset = 0;
};

// Copies as much of the rest of the body as the buffer holds and advances the offset. A 10000-byte
// body with 4096 bytes of room goes out as 4096, 4096 and 1808, then 0 ends the upload.
size_t readData(char *buffer, size_t size, size_t count, void *userData) {
    auto *u = static_cast<Upload *>(userData);
    const qsizetype room = qsizetype(size * count);
    const qsizetype n = qMin(room, u->data->size() - u->offset);
    if (n > 0)
        memcpy(buffer, u->data->constData() + u->offset, size_t(n));
    u->offset += n;
    return size_t(n);
}

// A nonzero return aborts the transfer with CURLE_ABORTED_BY_CALLBACK. Without a flag, nothing is
// ever aborted.
int progress(void *userData, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto *cancel = static_cast<const std::atomic<bool> *>(userData);
    return (cancel && cancel->load()) ? 1 : 0;
}

// Rejects an empty address and any space, control character or angle bracket, because the address
// is wrapped in <> on a command line. Other characters, non-ASCII included, pass.
bool safeAddress(const QString &address) {
    for (const QChar c : address)
        if (c.unicode() < 0x21 || c == u'<' || c == u'>')
            return false;
    return !address.isEmpty();
}

// What to change in the SMTP settings when the server has no STARTTLS: the
// account asked for it (the secure box on a port other than SMTPS's), or a
// login made it needed, since a password never goes in the clear.
QString noStartTlsAdvice(const Account &account) {
    // There are three cases: a login on an account without security, a login with the secure box
    // ticked, and the secure box ticked with no login.
    const bool login = !account.username.isEmpty();
    if (account.security == Security::None && login)
        return QStringLiteral(
            "A password is only sent over a secure connection: in the SMTP settings, tick \"Use Secure "
            "Sockets Layer (SSL)\" and enter the server's SSL port (usually 465), or, if the server needs no "
            "login, uncheck \"Use Password Authentication\".");
    if (login)
        return QStringLiteral(
            "In the SMTP settings, enter the server's SSL port (usually 465), or, if the server needs no "
            "login, uncheck \"Use Password Authentication\" and \"Use Secure Sockets Layer (SSL)\".");
    return QStringLiteral("In the SMTP settings, enter the server's SSL port (usually 465), or uncheck \"Use "
                          "Secure Sockets Layer (SSL)\" to send without encryption.");
}

// detail is libcurl's error buffer; when it is empty, the generic text for the code is used. A
// failure to resolve names only the host, since the port plays no part in it.
QString connectionFailure(CURLcode code, const Account &account, const char *detail) {
    const QString server = account.displayName();
    const QString why = QString::fromUtf8(detail && *detail ? detail : curl_easy_strerror(code));
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("The SMTP server %1 could not be found.").arg(account.host);
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("Could not connect to the SMTP server %1.").arg(server);
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("The SMTP server %1 did not answer in time.").arg(server);
    case CURLE_PEER_FAILED_VERIFICATION:
        return QStringLiteral("The certificate of the SMTP server %1 could not be verified: %2")
            .arg(server, why);
    case CURLE_SSL_CONNECT_ERROR:
        return QStringLiteral("No secure connection could be made to the SMTP server %1: %2")
            .arg(server, why);
    case CURLE_USE_SSL_FAILED:
        return QStringLiteral("The SMTP server %1 does not offer a secure connection (STARTTLS). ")
                   .arg(server) +
               noStartTlsAdvice(account);
    case CURLE_LOGIN_DENIED:
        return QStringLiteral("The SMTP server %1 refused the user name or password.").arg(server);
    default:
        return QStringLiteral("The connection to the SMTP server %1 failed: %2").arg(server, why);
    }
}

} // namespace

bool validHost(const QString &host) {
    static const QRegularExpression name(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9](?:[A-Za-z0-9.-]*[A-Za-z0-9])?")));
    static const QRegularExpression v6(QRegularExpression::anchoredPattern(QStringLiteral("[0-9A-Fa-f:.]+")));
    return name.match(host).hasMatch() || (host.contains(u':') && v6.match(host).hasMatch());
}

QString Account::displayName() const {
    // A port of 0 is shown as 25.
    return QStringLiteral("%1:%2").arg(host).arg(port == 0 ? 25 : port);
}

int BatchResult::sentCount() const {
    int n = 0;
    for (const MessageResult &m : messages)
        n += m.sent ? 1 : 0;
    return n;
}

QList<Refusal> BatchResult::refusals() const {
    QList<Refusal> out;
    for (const MessageResult &m : messages)
        out += m.refused;
    return out;
}

BatchResult sendBatch(const Account &account, const QList<Envelope> &messages,
                      const std::atomic<bool> *cancel, const Callbacks &callbacks) {
    initCurlOnce();
    BatchResult batch;
    // Every envelope gets a result up front, so messages the batch never reaches stay with
    // attempted false.
    batch.messages.resize(messages.size());
    if (messages.isEmpty())
        return batch;
    if (!validHost(account.host)) {
        batch.connectionError = QStringLiteral("The SMTP server name \"%1\" is not valid.").arg(account.host);
        return batch;
    }
    // A port of 0 becomes 25, and anything else must lie between 1 and 65535.
    const int port = account.port == 0 ? 25 : account.port;
    if (port < 1 || port > 65535) {
        batch.connectionError = QStringLiteral("The SMTP port %1 is not valid.").arg(account.port);
        return batch;
    }
    Security security = account.security;
    if (!account.username.isEmpty() && security == Security::None)
        security = Security::StartTls; // a password never travels in the clear

    std::unique_ptr<CURL, EasyDeleter> curl(curl_easy_init());
    if (!curl) {
        batch.connectionError = QStringLiteral("The mail client could not be created.");
        return batch;
    }
    CURL *c = curl.get();
    const QString hostPart = account.host.contains(u':') ? u'[' + account.host + u']' : account.host;
    const QByteArray url =
        (security == Security::Tls ? QStringLiteral("smtps://") : QStringLiteral("smtp://"))
            .append(hostPart)
            .append(u':')
            .append(QString::number(port))
            .toUtf8();
    const QByteArray user = account.username.toUtf8();
    const QByteArray password = account.password.toUtf8();
    const QByteArray caFile = account.caFile.toUtf8();
    // The handle points at errorBuffer and dialogue, so both stay in scope for every perform
    // below.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    Dialogue dialogue;
    dialogue.connected = callbacks.connected;

    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_PROXY, ""); // never a proxy from the environment
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(security == Security::None ? CURLUSESSL_NONE : CURLUSESSL_ALL));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    // A value of 2 requires the certificate to name the host that was connected to.
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, caFile.constData());
    if (!user.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    }
    // qMax turns a zero or negative setting into one second, so it never reaches libcurl as zero.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(qMax(1, account.connectTimeoutSeconds)) * 1000L);
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(qMax(1, account.responseTimeoutSeconds)));
    // A transfer that stalls as long as a reply may take is given up.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, long(qMax(1, account.responseTimeoutSeconds)));
    // With this option a message still goes out when only some recipients are refused; the
    // transfer fails only when all of them are.
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT_ALLLOWFAILS, 1L);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, readData);
    // Progress must be on for the xferinfo callback to run, and that callback is the only way
    // cancel interrupts a transfer in progress.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, progress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool> *>(cancel));
    // The debug function is only called when verbose is on, and Dialogue depends on it.
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, debugCallback);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &dialogue);

    for (qsizetype i = 0; i < messages.size(); ++i) {
        // The flag is checked between messages here and during a transfer by progress.
        if (cancel && cancel->load()) {
            batch.cancelled = true;
            break;
        }
        const Envelope &envelope = messages.at(i);
        MessageResult &result = batch.messages[i];
        result.attempted = true;
        // An envelope without recipients counts as unsafe too.
        bool addressesSafe = safeAddress(envelope.from) && !envelope.recipients.isEmpty();
        curl_slist *list = nullptr;
        for (const QString &r : envelope.recipients) {
            addressesSafe = addressesSafe && safeAddress(r);
            // The list is built even when an address is unsafe; recipients frees it either way.
            list = curl_slist_append(list, QByteArray('<' + r.toUtf8() + '>').constData());
        }
        std::unique_ptr<curl_slist, SlistDeleter> recipients(list);
        if (!addressesSafe) {
            result.error =
                QStringLiteral("The message has a sender or recipient that is not a plain address.");
        } else {
            const QByteArray from = '<' + envelope.from.toUtf8() + '>';
            // Each message points READDATA at a fresh Upload on this iteration's stack, before its
            // own perform.
            Upload upload{&envelope.data, 0};
            curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.constData());
            curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());
            curl_easy_setopt(c, CURLOPT_READDATA, &upload);
            curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(envelope.data.size()));
            dialogue.startMessage();
            // The buffer is cleared so a message's failure is not described with an earlier
            // message's detail.
            errorBuffer[0] = 0;
            const CURLcode code = curl_easy_perform(c);
            // Refusals are kept even when the message was sent to the other recipients.
            result.refused = dialogue.refused;
            if (code == CURLE_OK) {
                result.sent = true;
            } else if (code == CURLE_ABORTED_BY_CALLBACK || (cancel && cancel->load())) {
                result.error = QStringLiteral("Cancelled.");
                batch.cancelled = true;
            } else if (!dialogue.messageRefusal.isEmpty()) {
                result.error = dialogue.messageRefusal;
            } else if (!result.refused.isEmpty() && result.refused.size() == envelope.recipients.size()) {
                result.error = result.refused.constLast().reply;
            } else {
                batch.connectionError = connectionFailure(code, account, errorBuffer);
                result.error = batch.connectionError;
            }
        }
        // messageDone is also called for a message rejected for its addresses, and it comes before
        // a break.
        if (callbacks.messageDone)
            callbacks.messageDone(int(i), result);
        if (batch.cancelled || !batch.connectionError.isEmpty())
            break;
    }
    return batch;
}

} // namespace Smtp

// The metatypes must be registered for the queued signals that carry these results.
SmtpClient::SmtpClient(QObject *parent) : QObject(parent), worker_(new WorkerThread(this)) {
    qRegisterMetaType<Smtp::MessageResult>();
    qRegisterMetaType<Smtp::BatchResult>();
    connect(worker_, &WorkerThread::finished, this, [this] {
        // Moving out leaves result_ null, ready for the next start. When there is no result, an
        // empty BatchResult is sent.
        const std::shared_ptr<Smtp::BatchResult> result = std::move(result_);
        emit finished(result ? *result : Smtp::BatchResult());
    });
}

SmtpClient::~SmtpClient() {
    // The batch may still post to this client: stop it first.
    worker_->cancel();
    // The thread is joined before the members that the work captured through this are destroyed.
    worker_->wait();
}

// The work captures copies of the account and messages. The result is shared between the work and
// result_, so it outlives whichever side lets go first.
bool SmtpClient::start(const Smtp::Account &account, const QList<Smtp::Envelope> &messages) {
    if (worker_->isRunning())
        return false;
    auto result = std::make_shared<Smtp::BatchResult>();
    const int count = int(messages.size());
    const bool started =
        worker_->start([this, account, messages, count, result](const std::atomic<bool> &cancel) {
            Smtp::Callbacks callbacks;
            // These callbacks run on the worker thread; post emits the signals on the client's
            // thread, in order and before finished.
            callbacks.connected = [this] { worker_->post([this] { emit connected(); }); };
            callbacks.messageDone = [this, count](int index, const Smtp::MessageResult &message) {
                worker_->post([this, index, count, message] { emit messageDone(index, count, message); });
            };
            *result = Smtp::sendBatch(account, messages, &cancel, callbacks);
        });
    // result_ is set only when the work started, so a refused start cannot replace the running
    // batch's result.
    if (started)
        result_ = result;
    return started;
}

void SmtpClient::cancel() {
    // This sets the flag that sendBatch polls between messages and during a transfer.
    worker_->cancel();
}
