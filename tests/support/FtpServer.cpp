/*
 * Starts the Python FTP script through ServerProcess, serving a fresh temporary folder and, with
 * tls, the test certificate and key. It then reads the script's output until the port
 * announcement. A port above zero marks success; every failure path leaves m_port at 0 and a
 * reason in m_error.
 */
#include "support/FtpServer.h"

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
    if (!m_process.start(QStringLiteral("/usr/bin/python3"), arguments)) {
        m_error = QStringLiteral("python3 could not be started: ") + m_process.error();
        return;
    }
    // The server prints "PORT <n>" once it listens.
    const QByteArray out = m_process.readUntil("PORT ", 15000);
    const qsizetype at = out.indexOf("PORT ");
    const qsizetype end = out.indexOf('\n', at);
    if (at >= 0 && end > at) {
        // For output "...PORT 2121\n", mid starts five characters past "PORT " and stops at the
        // newline, giving 2121. Text that is not a number gives 0, so isRunning stays false.
        m_port = out.mid(at + 5, end - at - 5).trimmed().toInt();
        return;
    }
    m_error = QStringLiteral("the FTP server did not start (its errors are in the test's output): ") +
              QString::fromUtf8(out);
}

FtpServer::~FtpServer() = default;
