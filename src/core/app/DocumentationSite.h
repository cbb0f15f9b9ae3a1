#pragma once

#include <QString>

class QUrl;

// The project's documentation on our web server, as the documentation
// browser keeps to it: the start page, and which addresses belong to the
// server (MakerServer's address).
namespace DocumentationSite {

// "documentation/intro.htm" on the server.
QString startPage();

// True for a page of the server: the host of the parsed address is the
// server's (letter case aside), over the server's own scheme and port, or over
// https on its default port. An address of another host is refused, even one
// that names the server somewhere else in it.
bool isOnSite(const QUrl &address);

// Loads that belong to no host and fetch nothing (about:blank, data:, blob:
// made by the shown page).
bool isInert(const QUrl &address);

} // namespace DocumentationSite
