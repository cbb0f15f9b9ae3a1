/*
 * Runs a child program with its standard output on a pipe, using raw fork, execv and waitpid.
 * start builds argv before forking and calls stop first, readUntil polls the pipe into read_, and
 * stop signals and reaps the child. pid_ and out_ hold -1 whenever no child or pipe is open.
 */
#include "support/ServerProcess.h"

#include <QDeadlineTimer>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

bool ServerProcess::start(const QString &program, const QStringList &arguments) {
    stop();
    // Everything the child needs is made before the fork: after it, the child
    // of a process with threads may call only what is safe in a signal handler.
    std::vector<QByteArray> words{program.toLocal8Bit()};
    for (const QString &a : arguments)
        words.push_back(a.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    int pipeFds[2];
    // O_CLOEXEC keeps both pipe ends out of the executed program, so only the dup2 copy on its
    // standard output survives the exec.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        error_ = QStringLiteral("no pipe: ") + QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        error_ = QStringLiteral("fork failed: ") + QString::fromLocal8Bit(std::strerror(errno));
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return false;
    }
    // In the child, exit status 127 marks a failed execv; the parent then sees only the pipe
    // closing.
    if (pid == 0) {
        ::dup2(pipeFds[1], STDOUT_FILENO); // dup2 leaves the copy open across exec
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    pid_ = pid;
    out_ = pipeFds[0];
    read_.clear();
    return true;
}

QByteArray ServerProcess::readUntil(const QByteArray &marker, int msecs) {
    const QDeadlineTimer deadline(msecs);
    for (;;) {
        const qsizetype at = read_.indexOf(marker);
        // Returns only once a newline follows the marker, so a partly read line waits for more:
        // with marker "PORT" and read_ "PORT 80", reading goes on until "\n" arrives.
        if ((at >= 0 && read_.indexOf('\n', at) > at) || out_ < 0 || deadline.hasExpired())
            return read_;
        pollfd p{out_, POLLIN, 0};
        if (::poll(&p, 1, int(qMin<qint64>(deadline.remainingTime(), 200))) <= 0)
            continue;
        char buffer[4096];
        const ssize_t n = ::read(out_, buffer, sizeof buffer);
        if (n > 0) {
            read_.append(buffer, n);
        } else if (n == 0 || errno != EINTR) {
            ::close(out_);
            out_ = -1;
        }
    }
}

void ServerProcess::stop(int graceMsecs) {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        ::kill(pid_, SIGCONT); // a paused child ends too
        const QDeadlineTimer deadline(graceMsecs);
        int status = 0;
        pid_t done = 0;
        while ((done = ::waitpid(pid_, &status, WNOHANG)) == 0 && !deadline.hasExpired())
            ::usleep(20000);
        // done is still 0 only when the grace time ran out with the child alive; SIGKILL and a
        // blocking waitpid then reap it.
        if (done == 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
        }
        pid_ = -1;
    }
    if (out_ >= 0) {
        ::close(out_);
        out_ = -1;
    }
}

bool ServerProcess::pause() {
    return pid_ > 0 && ::kill(pid_, SIGSTOP) == 0;
}

bool ServerProcess::resume() {
    return pid_ > 0 && ::kill(pid_, SIGCONT) == 0;
}
