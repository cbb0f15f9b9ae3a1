#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <sys/types.h>

// A local test server run as a child process, started with fork() and exec
// rather than QProcess: once QProcess has waited for a child's output or seen
// a child end, ThreadSanitizer no longer sees the main thread's locks (Qt's
// child handling runs where the sanitizer does not expect it), and every later
// hand-over between threads is reported as a race. The child's standard
// output is read through a pipe; its error output is the test's.
class ServerProcess {
public:
    ServerProcess() = default;
    ~ServerProcess() { stop(); }
    ServerProcess(const ServerProcess &) = delete;
    ServerProcess &operator=(const ServerProcess &) = delete;

    // Starts program with arguments; false (with error()) when it could not.
    bool start(const QString &program, const QStringList &arguments);
    // Reads the child's output until it holds marker followed by a line end,
    // the child closes it or msecs pass; returns everything read so far.
    QByteArray readUntil(const QByteArray &marker, int msecs);
    QString error() const { return error_; }
    // Asks the child to end (SIGTERM), kills it after graceMsecs, and reaps it.
    void stop(int graceMsecs = 3000);
    // Stops the child where it is (SIGSTOP), and lets it go on (SIGCONT):
    // meanwhile it answers nothing, though the system still takes what is sent to it.
    bool pause();
    bool resume();

private:
    pid_t pid_ = -1;
    int out_ = -1;
    QByteArray read_;
    QString error_;
};
