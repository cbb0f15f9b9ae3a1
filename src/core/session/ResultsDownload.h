#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class BusyGate;
class PoolDocument;
class ServerRequest;
namespace Http {
struct Result;
}

// The official results download of an open pool: asks our web server for
// the pool's results list, one request at a time, and stores a reply that
// is a results list for this pool in The Results
// (PoolDocument::Save_Results_From_Download), which leaves the pool
// rescored. What it is doing shows in the document's status line
// (socketStatus). The pool session holds it: the windows and the automatic
// updates ask the session. A reply that arrives while a long task of the
// session runs (its gate is held) is stored once that task has ended; the
// status line says what it waits for meanwhile.
class ResultsDownload : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ResultsDownload)

public:
    // The outcome of an asynchronous download, for whoever started it:
    // accepted, or the message and explanation to show (empty message: only
    // the status line changes).
    using Finished = std::function<void(bool accepted, const QString &message, const QString &explanation)>;

    static inline const QString kContradictingResults =
        QStringLiteral("The downloaded results were refused: they contradict each other.");

    explicit ResultsDownload(PoolDocument &doc, QObject *parent = nullptr);
    ~ResultsDownload() override;

    // Starts the download off the GUI thread (asynchronous: its outcome goes
    // to finished, once) or runs it here (finished is not called; the return
    // says whether the results were stored). False when a download is
    // running (whose outcome still goes to the one who started it) or the
    // request cannot be made. offerBaselines: whether the baselines window
    // may be offered once results are stored (not in a run nobody watches).
    bool start(bool asynchronous, Finished finished = {}, bool offerBaselines = true);
    // True from start() until the outcome has gone to whoever started it
    // (also while its reply waits for a long task of the session).
    bool running() const;
    // When an asynchronous download is running (or its reply waits), its
    // outcome also goes to also, once, before it goes to whoever started it
    // (whose message may then stay open); false when none is running.
    bool follow(Finished also);
    // Seconds a request may take (15; tests shorten it).
    void setTimeout(int seconds) { timeout_ = seconds; }
    // The gate of the session's long tasks (none: replies are stored at once).
    void setBusyGate(BusyGate *gate) { gate_ = gate; }

signals:
    // An asynchronous download has stored results in The Results, whoever
    // started it (before its outcome goes to them).
    void resultsStored();

private:
    void replyArrived(const Http::Result &result);
    void storeReply(const Http::Result &result);
    void finish(bool accepted, const QString &message, const QString &explanation);

    PoolDocument &doc_;
    ServerRequest *request_ = nullptr;
    BusyGate *gate_ = nullptr;
    Finished finished_;
    QList<Finished> followers_;
    bool offerBaselines_ = true;
    int timeout_ = 15;
};
