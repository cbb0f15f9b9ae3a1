/*
 * Drives a Python browser helper over its standard input and output: each job is written as one
 * line of compact JSON, and one JSON line is read back as the answer. The helper is started lazily
 * on the first run, or again after a failure, and counts as started only once it prints a line
 * containing "ready". Every wait goes through readLine, which polls until a whole line arrives,
 * the deadline passes or the process exits. When no answer comes, the helper is stopped so the
 * next run starts fresh. Its standard error collects in log_, and log's tail is appended to every
 * failure text.
 */
#include "support/FormBrowser.h"

#include <QJsonDocument>

#include "support/TestPaths.h"

FormBrowser::~FormBrowser() {
    stop();
}

QJsonObject FormBrowser::run(const QJsonObject &job, QDeadlineTimer deadline) {
    QString problem;
    if (!started() && !start(deadline, &problem))
        return failure(QStringLiteral("the browser did not start: ") + problem);
    // Seconds left are taken before the write, so the message reports the time the test had when
    // the job went out; 42500 ms left gives "42 s".
    const qint64 left = deadline.remainingTime() / 1000;
    python_.write(QJsonDocument(job).toJson(QJsonDocument::Compact) + '\n');
    const QByteArray line = readLine(deadline);
    if (line.isEmpty()) {
        const QString why = QStringLiteral("no answer within the %1 s left to the test").arg(left);
        // Stopping drops a helper that might still answer late; otherwise its stale line would be
        // read as the next job's answer.
        stop();
        return failure(why);
    }
    // A line that is not a JSON object yields an empty object, which is returned as it is.
    QJsonObject answer = QJsonDocument::fromJson(line).object();
    if (answer.contains(QStringLiteral("failure")))
        answer.insert(QStringLiteral("failure"), QString(answer.value(QStringLiteral("failure")).toString() +
                                                         QStringLiteral("\nbrowser log:\n") + log()));
    return answer;
}

QString FormBrowser::log() {
    // Standard error is drained into log_ on every call and kept whole there; only the returned
    // text is cut to its last 20000 characters.
    log_ += QString::fromUtf8(python_.readAllStandardError());
    return log_.right(20000);
}

bool FormBrowser::started() const {
    return python_.state() == QProcess::Running;
}

bool FormBrowser::start(QDeadlineTimer deadline, QString *problem) {
    python_.start(QStringLiteral("/usr/bin/python3"),
                  {TestPaths::sourceDir() + QStringLiteral("/tests/support/form_browser.py")});
    if (!python_.waitForStarted(10000)) {
        *problem = python_.errorString();
        return false;
    }
    const QByteArray ready = readLine(deadline);
    // A plain substring test, so any line containing "ready" in quotes counts as the ready signal.
    if (!ready.contains("\"ready\"")) {
        *problem = (ready.isEmpty() ? QStringLiteral("not ready in time") : QString::fromUtf8(ready)) +
                   QLatin1Char('\n') + log();
        stop();
        return false;
    }
    return true;
}

QByteArray FormBrowser::readLine(QDeadlineTimer deadline) {
    while (!python_.canReadLine()) {
        if (deadline.hasExpired() || python_.state() != QProcess::Running)
            return {};
        python_.waitForReadyRead(200);
    }
    return python_.readLine().trimmed();
}

void FormBrowser::stop() {
    if (python_.state() == QProcess::NotRunning)
        return;
    // The helper first gets end of input and up to 15 s to exit, and is killed only if it has not
    // exited by then.
    python_.closeWriteChannel();
    if (!python_.waitForFinished(15000)) {
        python_.kill();
        python_.waitForFinished(5000);
    }
    // A last drain keeps what the helper printed before exiting in log_ after the process is gone.
    log();
}

QJsonObject FormBrowser::failure(const QString &why) {
    return {{QStringLiteral("failure"), QString(why + QStringLiteral("\nbrowser log:\n") + log())}};
}
