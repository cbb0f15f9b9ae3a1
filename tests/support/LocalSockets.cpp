/*
 * Raw POSIX socket helpers for tests on the loopback interface. listenOnLoopback binds port 0 so
 * the kernel picks a port, and freePort, SilentListener and OneShotHttpServer all build on it.
 * unreadBytes asks the kernel over netlink sock_diag for established TCP sockets whose local port
 * matches and sums their receive queues; on any failure it falls back to parsing /proc/net/tcp.
 * SilentListener accepts connections and holds them without reading. OneShotHttpServer answers one
 * request on a background thread, which its destructor or received joins.
 */
#include "support/LocalSockets.h"

#include <QFile>

#include <arpa/inet.h>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <utility>

namespace {

int listenOnLoopback(int *portOut) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return -1;
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 has the kernel choose a free port; getsockname then reads back which one it chose.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 || ::listen(fd, 16) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len) != 0) {
        ::close(fd);
        return -1;
    }
    *portOut = ntohs(addr.sin_port);
    return fd;
}

// The same from the system's list of TCP connections (/proc/net/tcp), where
// the socket diagnostics cannot be asked.
qint64 unreadBytesFromConnectionList(int port) {
    QFile table(QStringLiteral("/proc/net/tcp"));
    if (!table.open(QIODevice::ReadOnly))
        return 0;
    qint64 unread = 0;
    // "sl local_address rem_address st tx_queue:rx_queue ...", addresses and
    // numbers in hexadecimal; 01 is an established connection.
    table.readLine();
    while (!table.atEnd()) {
        const QList<QByteArray> fields = table.readLine().simplified().split(' ');
        if (fields.size() < 5 || fields.at(3) != "01")
            continue;
        const QList<QByteArray> local = fields.at(1).split(':');
        const QList<QByteArray> queues = fields.at(4).split(':');
        // For example, local address "0100007F:0BB8" is port 3000, and queues "00000000:0000001A"
        // add 26 unread bytes.
        if (local.size() == 2 && queues.size() == 2 && local.at(1).toInt(nullptr, 16) == port)
            unread += queues.at(1).toLongLong(nullptr, 16);
    }
    return unread;
}

} // namespace

namespace LocalSockets {

int freePort() {
    int port = 0;
    const int fd = listenOnLoopback(&port);
    // Closing frees the port again, so another socket may take it before the caller binds it.
    if (fd >= 0)
        ::close(fd);
    return port;
}

bool isListening(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(uint16_t(port));
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0;
    ::close(fd);
    return ok;
}

qint64 unreadBytes(int port) {
    // The established connections alone, from the kernel's socket diagnostics:
    // the list of every connection (/proc/net/tcp) holds every closed one of the
    // last minute too, thousands beside a test that sends thousands of requests,
    // and reading through it takes seconds on busy cores.
    const int fd = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
    if (fd < 0)
        return unreadBytesFromConnectionList(port);
    struct {
        nlmsghdr header;
        inet_diag_req_v2 request;
    } ask{};
    ask.header.nlmsg_len = sizeof ask;
    ask.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    ask.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    ask.request.sdiag_family = AF_INET;
    ask.request.sdiag_protocol = IPPROTO_TCP;
    // idiag_states is a bitmask with one bit per TCP state, so only established connections are
    // dumped.
    ask.request.idiag_states = 1u << TCP_ESTABLISHED;
    // A zeroed address with nl_pid 0 addresses the kernel.
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    if (::sendto(fd, &ask, sizeof ask, 0, reinterpret_cast<sockaddr *>(&kernel), sizeof kernel) < 0) {
        ::close(fd);
        return unreadBytesFromConnectionList(port);
    }
    qint64 unread = 0;
    bool done = false;
    bool refused = false;
    // Aligned so the casts to nlmsghdr below are valid.
    alignas(nlmsghdr) char buffer[32768];
    while (!done && !refused) {
        const ssize_t received = ::recv(fd, buffer, sizeof buffer, 0);
        // A failed read or end of stream abandons the dump and falls back to the connection list.
        if (received <= 0) {
            refused = true;
            break;
        }
        for (size_t at = 0; at + sizeof(nlmsghdr) <= size_t(received);) {
            const auto *message = reinterpret_cast<const nlmsghdr *>(buffer + at);
            // A length that is too short or runs past the data, or an error message, stops
            // parsing; the partial sum is discarded in favour of the fallback.
            if (message->nlmsg_len < sizeof(nlmsghdr) || at + message->nlmsg_len > size_t(received) ||
                message->nlmsg_type == NLMSG_ERROR) {
                refused = true;
                break;
            }
            if (message->nlmsg_type == NLMSG_DONE) {
                done = true;
                break;
            }
            // Messages too short to hold a connection record are skipped.
            if (message->nlmsg_len >= NLMSG_LENGTH(sizeof(inet_diag_msg))) {
                const auto *connection = static_cast<const inet_diag_msg *>(NLMSG_DATA(message));
                // Matching the local port counts the server's side of each connection; client
                // sockets, whose local port differs, are not counted.
                if (ntohs(connection->id.idiag_sport) == port)
                    unread += connection->idiag_rqueue;
            }
            // NLMSG_ALIGN rounds up to the next four-byte boundary, where the next message starts.
            at += NLMSG_ALIGN(message->nlmsg_len);
        }
    }
    ::close(fd);
    // Only a dump that ended in NLMSG_DONE is trusted.
    return done ? unread : unreadBytesFromConnectionList(port);
}

} // namespace LocalSockets

SilentListener::SilentListener() {
    m_fd = listenOnLoopback(&m_port);
}

SilentListener::~SilentListener() {
    for (const int client : std::as_const(m_clients))
        ::close(client);
    if (m_fd >= 0)
        ::close(m_fd);
}

bool SilentListener::waitForConnections(int count, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // A listener that failed to bind leaves m_fd at -1, so this returns false at once unless count
    // is 0 or less.
    while (m_fd >= 0 && m_clients.size() < count) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd p{m_fd, POLLIN, 0};
        // On a poll timeout or interruption the loop goes round again and recomputes the time
        // left.
        if (::poll(&p, 1, int(left.count())) <= 0)
            continue;
        const int client = ::accept(m_fd, nullptr, nullptr);
        if (client >= 0)
            m_clients << client;
    }
    return m_clients.size() >= count;
}

OneShotHttpServer::OneShotHttpServer(QByteArray reply) : m_reply(std::move(reply)) {
    m_fd = listenOnLoopback(&m_port);
    if (m_fd < 0)
        return;
    // The thread uses this, so the destructor joins it before the members are destroyed.
    m_thread = std::thread([this] {
        pollfd p{m_fd, POLLIN, 0};
        // Waits up to 10 s for a client. m_done is set on every exit path.
        if (::poll(&p, 1, 10000) <= 0) {
            m_done = true;
            return;
        }
        const int client = ::accept(m_fd, nullptr, nullptr);
        if (client < 0) {
            m_done = true;
            return;
        }
        QByteArray data;
        qsizetype expected = -1;
        char buf[4096];
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd cp{client, POLLIN, 0};
            if (::poll(&cp, 1, 200) <= 0)
                continue;
            const ssize_t n = ::recv(client, buf, sizeof buf, 0);
            if (n <= 0)
                break;
            data.append(buf, n);
            const qsizetype headEnd = data.indexOf("\r\n\r\n");
            // Header names are lowercased so Content-Length matches in any case, and 15 is the
            // length of "content-length:". A head ending at index 100 with a length of 5 expects
            // 104 + 5 = 109 bytes.
            if (headEnd >= 0 && expected < 0) {
                expected = headEnd + 4;
                const QByteArray head = data.left(headEnd).toLower();
                const qsizetype cl = head.indexOf("content-length:");
                if (cl >= 0)
                    expected += head.mid(cl + 15, head.indexOf('\r', cl) - cl - 15).trimmed().toLongLong();
            }
            // Without Content-Length only the head is expected. Reading otherwise ends when the
            // client closes or after 10 s.
            if (expected >= 0 && data.size() >= expected)
                break;
        }
        ::send(client, m_reply.constData(), size_t(m_reply.size()), MSG_NOSIGNAL);
        ::close(client);
        // Written only by the thread; received reads it only after joining.
        m_received = data;
        m_done = true;
    });
}

OneShotHttpServer::~OneShotHttpServer() {
    // Shutting down the listening socket is meant to wake a thread still waiting for a client, so
    // it does not sit out its 10 s.
    if (m_fd >= 0)
        ::shutdown(m_fd, SHUT_RDWR);
    if (m_thread.joinable())
        m_thread.join();
    if (m_fd >= 0)
        ::close(m_fd);
}

QByteArray OneShotHttpServer::received() {
    // Joining can take up to 10 s waiting for a client and 10 s more reading the request.
    if (m_thread.joinable())
        m_thread.join();
    return m_received;
}
