#include "support/FtpServer.h"

#include <QDeadlineTimer>

#include "support/TestPaths.h"

QString FtpServer::certificateFile() {
    return TestPaths::dataFile(QStringLiteral("ftp/test-cert.pem"));
}

FtpServer::FtpServer(bool tls) {
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return;
    }
    QStringList arguments{TestPaths::sourceDir() + QStringLiteral("/tests/support/ftp_server.py"),
                          m_dir.path()};
    if (tls)
        arguments << QStringLiteral("--tls") << certificateFile()
                  << TestPaths::dataFile(QStringLiteral("ftp/test-key.pem"));
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start(QStringLiteral("/usr/bin/python3"), arguments);
    if (!m_process.waitForStarted(5000)) {
        m_error = QStringLiteral("python3 could not be started: ") + m_process.errorString();
        return;
    }
    // The server prints "PORT <n>" once it listens.
    QDeadlineTimer deadline(15000);
    QByteArray out;
    while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
        m_process.waitForReadyRead(100);
        out += m_process.readAllStandardOutput();
        const qsizetype at = out.indexOf("PORT ");
        const qsizetype end = out.indexOf('\n', at);
        if (at >= 0 && end > at) {
            m_port = out.mid(at + 5, end - at - 5).trimmed().toInt();
            return;
        }
    }
    m_error = QStringLiteral("the FTP server did not start: ") +
              QString::fromUtf8(m_process.readAllStandardError());
}

FtpServer::~FtpServer() {
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(3000)) {
            m_process.kill();
            m_process.waitForFinished(2000);
        }
    }
}
