#pragma once

#include <QString>
#include <QTemporaryDir>

#include "support/ServerProcess.h"

// The tests' FTP server (pyftpdlib under Debian's Python) on 127.0.0.1 and a
// port of its choosing, serving a fresh folder. Users: kWriter with full
// rights, kReader with read rights only, and anonymous (read only). With tls
// it speaks explicit TLS only, with the certificate of tests/data/ftp, and
// requires protected data connections.
class FtpServer {
public:
    static inline const QString kWriter = QStringLiteral("writer");
    static inline const QString kWriterPassword = QStringLiteral("w-secret");
    static inline const QString kReader = QStringLiteral("reader");
    static inline const QString kReaderPassword = QStringLiteral("r-secret");

    explicit FtpServer(bool tls = false);
    ~FtpServer();
    FtpServer(const FtpServer &) = delete;
    FtpServer &operator=(const FtpServer &) = delete;

    bool isRunning() const { return m_port > 0; }
    QString error() const { return m_error; }
    int port() const { return m_port; }
    // The folder the server serves as "/".
    QString root() const { return m_dir.path(); }
    // Holds the server where it is, and lets it go on: while it is held a
    // transfer under way cannot end, so a test can make things happen during it.
    bool pause() { return m_process.pause(); }
    bool resume() { return m_process.resume(); }
    // The certificate the server presents (trusted by the tests' clients).
    static QString certificateFile();

private:
    QTemporaryDir m_dir;
    ServerProcess m_process;
    int m_port = 0;
    QString m_error;
};
