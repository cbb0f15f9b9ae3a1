#include "support/PhpServer.h"

#include "support/LocalSockets.h"
#include "support/TestPaths.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QThread>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

PhpServer::PhpServer(const QMap<QString, QString> &environment, const QString &documentRoot) {
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return;
    }
    QDir(m_dir.path()).mkpath(QStringLiteral("data"));
    QDir(m_dir.path()).mkpath(QStringLiteral("mail"));
    const QString source = TestPaths::sourceDir();
    const QString capture = source + QStringLiteral("/tests/support/capture_mail.sh");

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TH_SERVER_DATA"), dataDir());
    // Generous limits; a test of a limit sets its own.
    for (const char *limit :
         {"TH_POST_LIMIT", "TH_POST_ADDRESS_LIMIT", "TH_AUTH_LIMIT", "TH_ACCOUNT_LIMIT", "TH_ADMIN_LIMIT",
          "TH_COPY_LIMIT", "TH_CONFIRM_CLIENT_LIMIT", "TH_CONFIRM_POOL_LIMIT", "TH_CONFIRM_LIMIT",
          "TH_COPY_CLIENT_LIMIT", "TH_HELD_CLIENT_LIMIT"})
        env.insert(QString::fromLatin1(limit), QStringLiteral("100000"));
    // A minute for a run of the mail program: room on a busy machine, and for
    // a test that holds the program while it does something else.
    env.insert(QStringLiteral("TH_MAIL_TIMEOUT"), QStringLiteral("60"));
    for (auto it = environment.begin(); it != environment.end(); ++it)
        env.insert(it.key(), it.value());
    m_process.setProcessEnvironment(env);
    // The log goes to a file: a busy server never waits for the test to read it.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.setStandardOutputFile(logPath());
    // A group of its own, so that the workers of PHP_CLI_SERVER_WORKERS stop with it.
    m_process.setChildProcessModifier([] { ::setpgid(0, 0); });
    // A small shell keeps the group: it stops all of it when php ends, when stop()
    // closes its input, or when the test ends in any way (its input closes then too).
    const QString keeper = QStringLiteral("exec 3<&0\n"
                                          "\"$@\" </dev/null 3<&- &\n"
                                          "child=$!\n"
                                          "{ read -r _ <&3; kill -TERM 0; } &\n"
                                          "wait \"$child\"\n"
                                          "kill -TERM 0\n");

    for (int attempt = 0; attempt < 3 && !m_running; ++attempt) {
        m_port = LocalSockets::freePort();
        m_process.start(
            QStringLiteral("/bin/sh"),
            {QStringLiteral("-c"), keeper, QStringLiteral("php-server"), QStringLiteral("php"),
             QStringLiteral("-d"), QStringLiteral("sendmail_path=%1 %2/mail").arg(capture, m_dir.path()),
             QStringLiteral("-S"), QStringLiteral("127.0.0.1:%1").arg(m_port), QStringLiteral("-t"),
             documentRoot.isEmpty() ? source + QStringLiteral("/server") : documentRoot});
        if (!m_process.waitForStarted(5000)) {
            m_error = QStringLiteral("php could not be started: ") + m_process.errorString();
            return;
        }
        QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
            if (LocalSockets::isListening(m_port)) {
                m_running = true;
                break;
            }
            QThread::msleep(20);
        }
        if (!m_running) {
            stop();
            m_error = QStringLiteral("php -S did not answer: ") + log();
        }
    }
}

PhpServer::~PhpServer() {
    stop();
}

void PhpServer::stop() {
    if (m_process.state() == QProcess::NotRunning)
        return;
    const pid_t group = pid_t(m_process.processId());
    resume(); // a paused server ends too
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(3000)) {
        if (group > 0)
            ::kill(-group, SIGKILL);
        m_process.waitForFinished(2000);
    }
    // Workers that outlived the main process.
    if (group > 0)
        ::kill(-group, SIGKILL);
}

QString PhpServer::baseUrl() const {
    return QStringLiteral("http://127.0.0.1:%1/").arg(m_port);
}

QString PhpServer::dataDir() const {
    return m_dir.path() + QStringLiteral("/data");
}

QStringList PhpServer::sentMail() const {
    QStringList out;
    for (const QByteArray &message : sentMailBytes())
        out << QString::fromUtf8(message);
    return out;
}

QList<QByteArray> PhpServer::sentMailBytes() const {
    QDir dir(m_dir.path() + QStringLiteral("/mail"));
    QList<QByteArray> out;
    const auto files = dir.entryInfoList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name);
    for (const QFileInfo &info : files) {
        QFile f(info.absoluteFilePath());
        if (f.open(QIODevice::ReadOnly))
            out << f.readAll();
    }
    return out;
}

qsizetype PhpServer::sentMailCount() const {
    return QDir(m_dir.path() + QStringLiteral("/mail"))
        .entryList({QStringLiteral("*.eml")}, QDir::Files)
        .size();
}

bool PhpServer::holdMail(bool hold) {
    QFile gate(m_dir.path() + QStringLiteral("/mail.gate"));
    if (!hold)
        return !gate.exists() || gate.remove();
    return gate.open(QIODevice::WriteOnly);
}

bool PhpServer::setLateMail(int seconds, bool forked) {
    QFile late(m_dir.path() + QStringLiteral("/mail.late"));
    if (seconds <= 0)
        return !late.exists() || late.remove();
    const QByteArray line = (forked ? "fork " : "sleep ") + QByteArray::number(seconds) + '\n';
    return late.open(QIODevice::WriteOnly | QIODevice::Truncate) && late.write(line) == line.size() &&
           late.flush();
}

QStringList PhpServer::mailRuns() const {
    QDir dir(m_dir.path() + QStringLiteral("/mail.runs"));
    QStringList out;
    for (const QFileInfo &info : dir.entryInfoList(QDir::Files, QDir::Name)) {
        QFile f(info.absoluteFilePath());
        if (f.open(QIODevice::ReadOnly))
            out << QString::fromUtf8(f.readAll());
    }
    return out;
}

namespace {
// The fields of a line of /proc/<pid>/stat after the command's name: [0] the state,
// [19] the start time.
QStringList statFields(const QString &line) {
    return line.mid(line.lastIndexOf(u')') + 2).split(u' ');
}

// True while the process of this /proc/<pid>/stat line runs: the same process (the
// same start time) is there and is not a zombie.
bool stillRuns(const QString &recorded) {
    const QString pid = recorded.section(u' ', 0, 0);
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QStringList now = statFields(QString::fromLatin1(stat.readAll()).trimmed());
    const QStringList then = statFields(recorded);
    if (now.size() < 20 || then.size() < 20)
        return false;
    return now.at(19) == then.at(19) && now.at(0) != QLatin1String("Z") && now.at(0) != QLatin1String("X");
}
} // namespace

bool PhpServer::waitForMailRunsToEnd(int ms) const {
    const QDeadlineTimer deadline(ms);
    for (;;) {
        bool running = false;
        for (const QString &run : mailRuns())
            running = running || stillRuns(run.section(u'\n', 0, 0));
        if (!running)
            return true;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
}

bool PhpServer::pause() {
    const pid_t group = pid_t(m_process.processId());
    return m_process.state() != QProcess::NotRunning && group > 0 && ::kill(-group, SIGSTOP) == 0;
}

bool PhpServer::resume() {
    const pid_t group = pid_t(m_process.processId());
    return m_process.state() != QProcess::NotRunning && group > 0 && ::kill(-group, SIGCONT) == 0;
}

void PhpServer::kill() {
    const pid_t group = pid_t(m_process.processId());
    if (m_process.state() != QProcess::NotRunning && group > 0)
        ::kill(-group, SIGKILL);
    m_process.waitForFinished(5000);
    m_running = false;
}

QString PhpServer::log() const {
    QFile f(logPath());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QString PhpServer::logPath() const {
    return m_dir.path() + QStringLiteral("/server.log");
}
