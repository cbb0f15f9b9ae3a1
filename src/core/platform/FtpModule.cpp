/*
 * Pure helpers on remote paths, sizes and names, plus a small state machine for text-mode line
 * ends. None of the functions keeps state except LineEnds, whose pendingCR carries a CR across
 * block borders, so one LineEnds must serve one whole transfer, block by block in order, followed
 * by finish().
 */
#include "core/platform/FtpModule.h"

#include <QLocale>
#include <QSet>

namespace FtpModule {

// ("/a", "b") and ("/a/", "b") both give "/a/b", ("", "b") gives "/b", and a name "/x" ignores the
// folder.
QString JoinRemote(const QString &folder, const QString &name) {
    if (name.startsWith(QLatin1Char('/')))
        return name;
    if (folder.isEmpty())
        return QLatin1Char('/') + name;
    if (folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

QString ParentDirectory(const QString &path, const QString &current) {
    QString p = path;
    // The length check keeps "/" itself whole, so "/" yields "/" as its own parent.
    if (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    const qsizetype slash = p.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return current;
    if (slash == 0)
        return QStringLiteral("/");
    const QString parent = p.left(slash);
    // "a/b" with current "/c" gives "a", which is joined to "/c/a"; "/a/b/" gives "/a".
    return parent.startsWith(QLatin1Char('/')) ? parent : JoinRemote(current, parent);
}

QString RemoteName(const QString &path) {
    QString p = path;
    while (p.endsWith(QLatin1Char('/')))
        p.chop(1);
    // Without a "/", lastIndexOf gives -1 and the whole path is returned.
    return p.mid(p.lastIndexOf(QLatin1Char('/')) + 1);
}

QString FormatBytes(double bytes) {
    const QLocale locale;
    if (bytes < 1024.0)
        return locale.toString(qint64(bytes)) + QLatin1Char('B');
    if (bytes < 1048576.0)
        return QString::number(qint64(bytes / 1024.0)) + QLatin1Char('K');
    if (bytes < 1073741824.0)
        return QString::number(bytes / 1048576.0, 'f', 1) + QStringLiteral("MB");
    return QString::number(bytes / 1073741824.0, 'f', 1) + QStringLiteral("GB");
}

bool IsTextName(const QString &name) {
    static const QSet<QString> extensions = [] {
        QSet<QString> set;
        const QString list = QStringLiteral(
            "txt cgi htm html shtml xml xsl php php3 js css asp java c cp cpp m h pl py rb sh");
        for (const QString &e : list.split(QLatin1Char(' ')))
            set.insert(e);
        return set;
    }();
    const QString base = RemoteName(name);
    const qsizetype dot = base.lastIndexOf(QLatin1Char('.'));
    // A name without a dot is compared whole, so a file named "c" or "h" also counts as text.
    const QString ext = dot < 0 ? base : base.mid(dot + 1);
    return extensions.contains(ext.toLower());
}

bool IsSafeCommandText(const QString &text) {
    for (const QChar c : text)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(0))
            return false;
    return true;
}

bool IsSafeLocalName(const QString &name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 32 || c.unicode() == 127)
            return false;
    return true;
}

QByteArray LineEnds::toNetwork(const QByteArray &block) {
    QByteArray out;
    out.reserve(block.size() + block.size() / 16 + 1);
    for (const char c : block) {
        // The pending flag keeps a CR that ended the previous block from getting a second CR
        // before its LF.
        if (c == '\n' && !pendingCR)
            out += '\r';
        out += c;
        pendingCR = c == '\r';
    }
    return out;
}

QByteArray LineEnds::toLocal(const QByteArray &block) {
    QByteArray out;
    out.reserve(block.size() + 1);
    for (const char c : block) {
        if (pendingCR) {
            pendingCR = false;
            // A lone CR not followed by LF is given back: "a\r" then "b" yields "a", then "\rb";
            // "a\r" then "\nb" yields "a", then "\nb".
            if (c != '\n')
                out += '\r';
        }
        if (c == '\r')
            pendingCR = true;
        else
            out += c;
    }
    return out;
}

QByteArray LineEnds::finish() {
    const bool cr = pendingCR;
    pendingCR = false;
    return cr ? QByteArray("\r") : QByteArray();
}

} // namespace FtpModule
