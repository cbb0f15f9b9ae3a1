#include "support/PhpServer.h"

#include "support/LocalSockets.h"
#include "support/TestPaths.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QThread>

PhpServer::PhpServer(const QMap<QString, QString> &environment) {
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
    env.insert(QStringLiteral("TH_POST_LIMIT"), QStringLiteral("1000"));
    env.insert(QStringLiteral("TH_AUTH_LIMIT"), QStringLiteral("1000"));
    for (auto it = environment.begin(); it != environment.end(); ++it)
        env.insert(it.key(), it.value());
    m_process.setProcessEnvironment(env);
    m_process.setProcessChannelMode(QProcess::MergedChannels);

    for (int attempt = 0; attempt < 3 && !m_running; ++attempt) {
        m_port = LocalSockets::freePort();
        m_process.start(QStringLiteral("php"),
                        {QStringLiteral("-d"),
                         QStringLiteral("sendmail_path=%1 %2/mail").arg(capture, m_dir.path()),
                         QStringLiteral("-S"), QStringLiteral("127.0.0.1:%1").arg(m_port),
                         QStringLiteral("-t"), source + QStringLiteral("/server")});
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
            m_error = QStringLiteral("php -S did not answer: ") + QString::fromUtf8(m_process.readAll());
            m_process.kill();
            m_process.waitForFinished(2000);
        }
    }
}

PhpServer::~PhpServer() {
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(3000)) {
            m_process.kill();
            m_process.waitForFinished(2000);
        }
    }
}

QString PhpServer::baseUrl() const {
    return QStringLiteral("http://127.0.0.1:%1/").arg(m_port);
}

QString PhpServer::dataDir() const {
    return m_dir.path() + QStringLiteral("/data");
}

QStringList PhpServer::sentMail() const {
    QDir dir(m_dir.path() + QStringLiteral("/mail"));
    QStringList out;
    const auto files = dir.entryInfoList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name);
    for (const QFileInfo &info : files) {
        QFile f(info.absoluteFilePath());
        if (f.open(QIODevice::ReadOnly))
            out << QString::fromUtf8(f.readAll());
    }
    return out;
}

QString PhpServer::log() {
    return QString::fromUtf8(m_process.readAll());
}
