/*
 * Starts the Python mail script under QProcess with a private temporary folder, reads its single
 * start line of JSON, and later reads the files the script leaves in that folder. The constructor
 * sets either m_running with m_ready or m_error; received, authAttempts and clear work on the mail
 * folder and auth.log, and the destructor ends the script by closing its input.
 */
#include "support/SmtpServer.h"

#include "support/TestPaths.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

SmtpServer::SmtpServer(const QStringList &refuse) {
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return;
    }
    const QString script = TestPaths::sourceDir() + QStringLiteral("/tests/support/smtp_server.py");
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start(QStringLiteral("/usr/bin/python3"),
                    {script, QStringLiteral("--dir"), m_dir.path(), QStringLiteral("--refuse"),
                     refuse.join(u','), QStringLiteral("--user"), kUser, QStringLiteral("--password"),
                     kPassword});
    if (!m_process.waitForStarted(5000)) {
        m_error = QStringLiteral("python3 could not be started: ") + m_process.errorString();
        return;
    }
    // waitForReadyRead may return with only part of a line, so output is gathered until a newline,
    // the process stops, or 20 seconds pass.
    QDeadlineTimer deadline(20000);
    QByteArray out;
    while (!deadline.hasExpired() && m_process.state() == QProcess::Running && !out.contains('\n')) {
        m_process.waitForReadyRead(200);
        out += m_process.readAllStandardOutput();
    }
    const qsizetype at = out.indexOf("READY ");
    if (at < 0) {
        m_error = QStringLiteral("the SMTP servers did not start: ") +
                  QString::fromUtf8(out + m_process.readAllStandardError());
        m_process.kill();
        m_process.waitForFinished(2000);
        return;
    }
    // The JSON follows "READY " up to the newline; 6 is that marker's length, so for "READY
    // {...}\n" at offset 0 with the newline at 20 it takes 14 bytes from offset 6.
    const QByteArray json = out.mid(at + 6, out.indexOf('\n', at) - at - 6);
    m_ready = QJsonDocument::fromJson(json).object();
    m_running = !m_ready.isEmpty();
    if (!m_running)
        m_error = QStringLiteral("unreadable start line: ") + QString::fromUtf8(json);
}

SmtpServer::~SmtpServer() {
    if (m_process.state() != QProcess::NotRunning) {
        m_process.closeWriteChannel(); // the script stops when its input ends
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(2000);
        }
    }
}

QList<SmtpServer::Message> SmtpServer::received() const {
    QList<Message> out;
    const QDir dir(m_dir.filePath(QStringLiteral("mail")));
    // Files are taken in name order, each .json pairing with the .eml of the same base name; a
    // pair missing either file is skipped.
    for (const QFileInfo &info : dir.entryInfoList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        QFile meta(info.absoluteFilePath());
        QFile data(dir.filePath(info.completeBaseName() + QStringLiteral(".eml")));
        if (!meta.open(QIODevice::ReadOnly) || !data.open(QIODevice::ReadOnly))
            continue;
        const QJsonObject o = QJsonDocument::fromJson(meta.readAll()).object();
        Message m;
        m.listener = o.value(QStringLiteral("listener")).toString();
        m.connection = o.value(QStringLiteral("connection")).toString();
        m.from = o.value(QStringLiteral("from")).toString();
        for (const QJsonValue &r : o.value(QStringLiteral("recipients")).toArray())
            m.recipients << r.toString();
        m.data = data.readAll();
        m.parsed = o.value(QStringLiteral("parsed")).toObject();
        out << m;
    }
    return out;
}

QStringList SmtpServer::Message::header(const QString &name) const {
    QStringList out;
    // A header the message lacks gives an empty list, since missing JSON values convert to empty
    // objects and arrays.
    for (const QJsonValue &v : parsed.value(QStringLiteral("headers")).toObject().value(name).toArray())
        out << v.toString();
    return out;
}

QStringList SmtpServer::authAttempts() const {
    QFile log(m_dir.filePath(QStringLiteral("auth.log")));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    // Empty lines, such as after the final newline, are dropped; a missing log gives an empty
    // list.
    return QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

void SmtpServer::clear() {
    // Removing and recreating the mail folder empties it while keeping its path in place.
    QDir(m_dir.filePath(QStringLiteral("mail"))).removeRecursively();
    QDir(m_dir.path()).mkpath(QStringLiteral("mail"));
    QFile::remove(m_dir.filePath(QStringLiteral("auth.log")));
}
