#pragma once

#include <QString>

class QUrl;

// What an HTML preview may load: files inside the folder of the page it
// shows, and nothing else from the disk or the network.
namespace ViewerPolicy {

// True for a file address of a file in folder or below it. "..", links out
// of the folder and other schemes are refused.
bool isInsideFolder(const QUrl &address, const QString &folder);

// True for what a preview may load: a file inside folder, or a load that
// fetches nothing (about:blank, data:, blob:).
bool mayLoad(const QUrl &address, const QString &folder);

} // namespace ViewerPolicy
