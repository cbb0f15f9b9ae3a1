#pragma once

#include <QByteArray>
#include <QString>

// Helpers of the FTP client that callers use too: remote path arithmetic, the
// size text, the text-mode rule and its line-end conversion, and the checks
// that keep names from the server or the user from becoming commands or
// paths outside a chosen folder.
namespace FtpModule {

// The remote path of name in folder: name alone when it begins with "/",
// otherwise the folder, a "/" unless the folder already ends with one, and
// the name. An empty folder counts as the root.
QString JoinRemote(const QString &folder, const QString &name);

// The parent of path: a trailing "/" is ignored; "/" and one name gives "/";
// a path without any "/" gives current; otherwise the path without its last
// "/" and name, joined to current when it does not begin with "/".
QString ParentDirectory(const QString &path, const QString &current);

// The last name of a remote path ("/a/b/" gives "b"; "/" gives "").
QString RemoteName(const QString &path);

// A byte count as short text: 1,023B, 2K, 1.5MB, 1.0GB (the thousands
// separator of the default locale below 1024).
QString FormatBytes(double bytes);

// True when a file of this name moves in text mode: the part after its last
// "." (the whole name without a ".") is one of the web and source extensions.
bool IsTextName(const QString &name);

// True when text can go into an FTP command: no CR, LF or NUL.
bool IsSafeCommandText(const QString &text);

// True when a name from a listing can become a file in a local folder: not
// empty, not "." or "..", no "/" or "\", no control character.
bool IsSafeLocalName(const QString &name);

// Line ends of text mode. toNetwork makes CR LF of every LF not already after
// a CR; toLocal makes LF of every CR LF. The client's uploads use toLocal too:
// libcurl adds the CR before each LF itself. The state carries a CR that ended
// the previous block.
struct LineEnds {
    bool pendingCR = false;
    // One block of an upload, LF made CR LF.
    QByteArray toNetwork(const QByteArray &block);
    // One block of a download, CR LF made LF; a CR at the block's end waits
    // for the next block (finish() gives it back when none follows).
    QByteArray toLocal(const QByteArray &block);
    QByteArray finish();
};

} // namespace FtpModule
