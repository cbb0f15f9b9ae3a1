#pragma once

#include <QObject>
#include <QString>

#include "core/platform/Http.h"

class BracketTopology;
class EntryClass;
class PoolDocument;
class ServerRequest;

// The upload of The Results to the results database on our web server, from
// which every installation's results download reads. The server takes it only
// with the administrator token, which the manager keeps in the keyring; the token
// goes only over HTTPS or to a server on this computer, and never through the
// pool's proxy.
namespace ResultsUpload {

// not a setting key: the keyring entry of the administrator token.
inline constexpr const char kTokenKey[] = "Results Upload Administrator Token";

inline constexpr const char kConfirmMessage[] = "Are you sure you want to upload THE RESULTS bracket?";
inline constexpr const char kConfirmExplanation[] =
    "Selecting 'Yes' will upload the results to the Tallyhouse servers whose contents are used by the "
    "Download Results button for all users";
inline constexpr const char kFailureMessage[] = "The results could not be uploaded.";
inline constexpr const char kInsecureServerExplanation[] =
    "The administrator token is sent only over HTTPS or to a server on this computer. Set an https:// "
    "address for the results server.";

// The picks of games 1 to numberOfGames as team IDs joined by "," (no
// trailing separator); a pick that does not count sends its team. A play-in
// game that the topology does not play (no First Four target) sends 0.
QString resultsValue(const EntryClass &results, const BracketTopology &topology, int numberOfGames = 67);

// The form post: "resultsName", "resultsValue" and "adminToken", straight to the
// server (no proxy).
Http::Request request(const PoolDocument &pool, const QString &token,
                      int timeoutSeconds = Http::kDefaultTimeoutSeconds);

// True when the token may go to this address: https://, or http:// to a
// loopback host (localhost, 127.0.0.0/8, ::1).
bool tokenMayGoTo(const QString &url);

struct Outcome {
    bool ok = false;
    QString message;     // the server's reply on success, else kFailureMessage
    QString explanation; // why it failed: the server's refusal or the transfer error
};
// A reply counts only when the server answered with success; a refusal, a
// server that cannot be reached and a request that timed out are failures.
Outcome outcome(const Http::Result &result);

} // namespace ResultsUpload

Q_DECLARE_METATYPE(ResultsUpload::Outcome)

// Runs one upload at a time off the GUI thread (through ServerRequest) and
// reports its outcome.
class ResultsUploader : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ResultsUploader)

public:
    explicit ResultsUploader(QObject *parent = nullptr);
    ~ResultsUploader() override;

    // False while an upload is running (nothing is started). A request that
    // tokenMayGoTo refuses, or one through a proxy, is not sent: it finishes at
    // once as a failure.
    bool start(const Http::Request &request);
    bool running() const;

signals:
    void finished(const ResultsUpload::Outcome &outcome);

private:
    ServerRequest *request_;
    bool refusing_ = false; // a refused request whose failure is on its way
};
