/*
 * Answers whether a network can be reached: a test override first, else true for a loopback
 * address or any running non-loopback IPv4 or IPv6 interface.
 */
#include "core/platform/NetworkStatus.h"

#include <QUrl>

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace NetworkStatus {
namespace {

std::function<bool()> &overrideAnswer() {
    static std::function<bool()> answer;
    return answer;
}

bool isLocalAddress(const QString &url) {
    if (url.isEmpty())
        return false;
    const QString host = QUrl(url).host().toLower();
    return host == QLatin1String("localhost") || host == QLatin1String("::1") ||
           host.startsWith(QLatin1String("127."));
}

// A failing getifaddrs counts as no network; the scan stops at the first interface that is up,
// running and has an IP address.
bool interfaceUp() {
    ifaddrs *list = nullptr;
    if (getifaddrs(&list) != 0)
        return false;
    bool up = false;
    for (const ifaddrs *a = list; a && !up; a = a->ifa_next) {
        if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK) || !(a->ifa_flags & IFF_UP) ||
            !(a->ifa_flags & IFF_RUNNING))
            continue;
        const int family = a->ifa_addr->sa_family;
        up = family == AF_INET || family == AF_INET6;
    }
    freeifaddrs(list);
    return up;
}

} // namespace

bool isConnected(const QString &url) {
    if (overrideAnswer())
        return overrideAnswer()();
    return isLocalAddress(url) || interfaceUp();
}

void setOverride(std::function<bool()> answer) {
    overrideAnswer() = std::move(answer);
}

} // namespace NetworkStatus
