#pragma once

#include <QString>

#include <functional>

// Whether this computer is connected to a network, asked before the requests
// to the web server that need one.
namespace NetworkStatus {

// True when a network interface other than the loopback is up and has an
// address, or when the address given is on this computer (127.0.0.1, ::1,
// localhost), which needs no network.
bool isConnected(const QString &url = QString());

// Replaces the answer (tests); an empty function goes back to the interfaces.
void setOverride(std::function<bool()> answer);

} // namespace NetworkStatus
