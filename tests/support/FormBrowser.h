#pragma once

#include <QDeadlineTimer>
#include <QJsonObject>
#include <QProcess>
#include <QString>

// tests/support/form_browser.py: one headless browser for a whole suite, one
// job a line (open a generated entry form, fill it, click the bracket,
// submit), one JSON answer a line.
class FormBrowser {
public:
    FormBrowser() = default;
    ~FormBrowser();
    FormBrowser(const FormBrowser &) = delete;
    FormBrowser &operator=(const FormBrowser &) = delete;

    // The answer to one job, or a failure ("failure": why, with the browser's
    // log) when none came before the deadline, the browser's start included;
    // the browser is then started anew by the next job.
    QJsonObject run(const QJsonObject &job, QDeadlineTimer deadline);
    // What the browser and its driver printed, the last 20,000 characters.
    QString log();

private:
    bool started() const;
    bool start(QDeadlineTimer deadline, QString *problem);
    QByteArray readLine(QDeadlineTimer deadline);
    void stop();
    QJsonObject failure(const QString &why);

    QProcess python_;
    QString log_;
};
