#pragma once

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <atomic>
#include <thread>

// Small TCP helpers for network tests on 127.0.0.1.
namespace LocalSockets {

// A port on 127.0.0.1 that was free a moment ago.
int freePort();

// True once something accepts connections on 127.0.0.1:port.
bool isListening(int port);

// The bytes that clients have sent to the server on 127.0.0.1:port and it has
// not read yet (a request that reached a server held still), as the kernel's
// socket diagnostics give them for the established connections.
qint64 unreadBytes(int port);

} // namespace LocalSockets

// Listens on 127.0.0.1 and never answers: connections wait forever.
class SilentListener {
public:
    SilentListener();
    ~SilentListener();
    SilentListener(const SilentListener &) = delete;
    SilentListener &operator=(const SilentListener &) = delete;
    int port() const { return m_port; }
    // Waits until count clients in all have connected (each is then taken and
    // held open, still unanswered, until the listener ends). False when fewer
    // came within timeoutMs.
    bool waitForConnections(int count, int timeoutMs = 10000);

private:
    int m_fd = -1;
    int m_port = 0;
    QList<int> m_clients;
};

// Answers one HTTP request with a fixed reply and keeps what it received.
class OneShotHttpServer {
public:
    explicit OneShotHttpServer(QByteArray reply);
    ~OneShotHttpServer();
    OneShotHttpServer(const OneShotHttpServer &) = delete;
    OneShotHttpServer &operator=(const OneShotHttpServer &) = delete;
    int port() const { return m_port; }
    // The request head and body received, after the request was answered.
    QByteArray received();

private:
    int m_fd = -1;
    int m_port = 0;
    QByteArray m_reply;
    QByteArray m_received;
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};
