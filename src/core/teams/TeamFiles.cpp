/*
 * Parses the downloaded list of team files, checks each listed address before it is fetched, and
 * builds the proxied, size-capped requests for the list and for the files. A list is accepted only
 * when it mentions both brackets. fileUrl then resolves each entry's address against the list's
 * address and keeps it only on the server's host.
 */
#include "core/teams/TeamFiles.h"

#include <QUrl>

#include "core/webdb/MakerServer.h"

namespace TeamFiles {

std::optional<QList<Entry>> DownloadTeamsList(const QString &text) {
    if (!text.contains(QStringLiteral(" Men's Bracket"), Qt::CaseInsensitive) ||
        !text.contains(QStringLiteral(" Women's Bracket"), Qt::CaseInsensitive))
        return std::nullopt;
    QString joined = text;
    // Line breaks are deleted, not turned into commas, so pairs on different lines must still be
    // separated by a comma.
    joined.remove(u'\r');
    joined.remove(u'\n');
    const QStringList fields = joined.split(u',');
    QList<Entry> entries;
    // Fields pair up by index: 0 and 1, then 2 and 3; value(i + 1) gives an empty address to an
    // odd last field.
    for (qsizetype i = 0; i < fields.size(); i += 2)
        entries.append({fields.at(i), fields.value(i + 1)});
    return entries;
}

QString fileUrl(const QString &listed, const QString &listUrl, const QString &serverUrl) {
    const QString trimmed = listed.trimmed();
    if (trimmed.isEmpty())
        return QString();
    // A relative address resolves against the list's URL; StrictMode makes a malformed address
    // invalid.
    const QUrl url = QUrl(listUrl).resolved(QUrl(trimmed, QUrl::StrictMode));
    const QUrl server(serverUrl);
    const QString scheme = url.scheme().toLower();
    // Refuses schemes other than http and https, any user info, and any host other than the
    // server's, compared ignoring case.
    if (!url.isValid() || (scheme != u"http" && scheme != u"https") || !url.userInfo().isEmpty() ||
        url.host().isEmpty() || url.host().compare(server.host(), Qt::CaseInsensitive) != 0)
        return QString();
    return url.toString(QUrl::FullyEncoded);
}

Http::Request listRequest(const FileClass &store) {
    Http::Request request = Http::Request::get(MakerServer::url(kListPath));
    request.proxy = MakerServer::proxy(store);
    request.maxBodyBytes = kMaxListBytes;
    return request;
}

Http::Request fileRequest(const QString &url, const FileClass &store) {
    Http::Request request = Http::Request::get(url);
    request.proxy = MakerServer::proxy(store);
    request.maxBodyBytes = kMaxFileBytes;
    return request;
}

QString errorText(const Http::Result &result) {
    // Host-not-found and code 7 both give the connection text; every other code is reported by
    // number.
    if (result.errorCode == Http::kErrorHostNotFound || result.errorCode == 7 /* could not connect */)
        return kNoConnection;
    return QStringLiteral("Error code ") + QString::number(result.errorCode) +
           QStringLiteral(" has occurred.");
}

} // namespace TeamFiles
