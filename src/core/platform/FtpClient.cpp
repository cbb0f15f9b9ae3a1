/*
 * Runs FTP work through libcurl on a thread of its own while FtpClient stays on the thread it was
 * made on. Each public request builds a job, and startJob posts it to the jobs_ CallQueue on the
 * worker thread, where the Worker carries it out with one reused curl easy handle. Results,
 * progress and sent commands come back through the replies_ CallQueue on the client's thread. A
 * generation counter lets the client drop whatever a job delivers after a Disconnect, a new Login
 * or destruction, and fresh atomic stop flags per job let Abort end one transfer or a whole batch.
 */
#include "core/platform/FtpClient.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QUrl>

#include <curl/curl.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

#include "core/platform/AtomicFile.h"
#include "core/platform/CallQueue.h"
#include "core/platform/FtpModule.h"
#include "core/platform/PlainFile.h"

namespace {

// curl_global_init has to run once before any easy handle is made; call_once lets the first login
// do it and turns every later call into a no-op.
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Depth 0 is the folder the user chose, so trees of levels 0 to 32 are walked and anything deeper
// is refused.
constexpr int kMaxFolderDepth = 32;
// 65536 bytes per read, used both when counting a text upload's size and when feeding libcurl.
constexpr qint64 kBlockSize = 64 * 1024;

// Name of the temporary upload in replaceFile: a leading "." plus the file's name plus a fixed
// suffix, placed in the target's own folder.
QString hiddenUploadName(const QString &name) {
    return QStringLiteral(".") + name + QStringLiteral(".tallyhouse-part");
}

} // namespace

// Result of one worker step. Refused and LoginRefused carry a server or local refusal; TimedOut,
// Connection and Aborted end a batch (see stops). code holds a CURLcode or kErrorHostNotFound. A
// default-constructed Outcome is Ok, which the folder loops use to mean no failure yet.
struct FtpClient::Outcome {
    enum class Kind { Ok, Refused, LoginRefused, TimedOut, Connection, Aborted };
    Kind kind = Kind::Ok;
    QString message;
    int code = 0;
    bool ok() const { return kind == Kind::Ok; }
    static Outcome refused(const QString &message) { return Outcome{Kind::Refused, message, 0}; }
};

// Everything that touches libcurl; used on the client's thread only.
class FtpClient::Worker {
public:
    // Copied into the worker at each login; prepare reads it again for every request.
    struct Settings {
        QString host;
        int port = 21;
        QString user;
        QString password;
        bool secure = false;
        QString caFile;
        int timeout = kDefaultTimeoutSeconds;
    };

    // client_ is only handed to closures posted on replies_, which run on the client's thread.
    Worker(FtpClient *client, CallQueue *replies) : client_(client), replies_(replies) {}
    ~Worker() { close(); }

    // Set by startJob from FtpClient::generation_ before each job; tagged onto every delivery and
    // posted signal of that job.
    quint64 generation = 0;
    // The stop flags of the running job.
    std::shared_ptr<std::atomic<bool>> abort_;
    // Read by Perform when an operation comes back Aborted: true ends the whole batch, false only
    // the operation under way.
    std::shared_ptr<std::atomic<bool>> abortAll_;

    // Hands what a job produced to the client on its own thread; the client
    // drops it when a Disconnect came in between.
    void deliver(std::function<void(FtpClient *, quint64)> f) {
        // Copies are taken here on the worker thread, so the closure reads no worker field later
        // on the client's thread. Unlike post, deliver does no generation check of its own: f
        // receives gen and the finish methods compare it.
        FtpClient *client = client_;
        const quint64 gen = generation;
        replies_->post([client, gen, f = std::move(f)] { f(client, gen); });
    }

    // Nulling after cleanup lets login, a failed login, closeConnection and the destructor each
    // call close without harm.
    void close() {
        if (curl_)
            curl_easy_cleanup(curl_);
        curl_ = nullptr;
    }

    // Logs in with a request that fetches nothing from the root folder: libcurl connects, secures
    // the link when asked, sends USER, PASS and PWD, and the path it learned becomes home. The
    // handle is kept on success so later requests go through it.
    Outcome login(const Settings &settings, QString &home) {
        close();
        initCurlOnce();
        settings_ = settings;
        // Makes debug report the login's sub-steps and perform map credential and TLS failures to
        // LoginRefused.
        loggingIn_ = true;
        step(QStringLiteral("Logging In..."), QStringLiteral("Opening Connection"));
        curl_ = curl_easy_init();
        if (!curl_)
            return Outcome{Outcome::Kind::Connection, QStringLiteral("The FTP client could not be created."),
                           int(CURLE_FAILED_INIT)};
        // The trailing slash names the root as a folder, and NOBODY keeps any transfer from
        // happening.
        prepare(baseUrl() + QLatin1Char('/'));
        curl_easy_setopt(curl_, CURLOPT_NOBODY, 1L);
        Outcome outcome = perform();
        loggingIn_ = false;
        if (outcome.ok()) {
            char *entry = nullptr;
            // CURLINFO_FTP_ENTRY_PATH is null when libcurl learned no path, and "/" is used then;
            // an answer such as "home/u" becomes "/home/u".
            curl_easy_getinfo(curl_, CURLINFO_FTP_ENTRY_PATH, &entry);
            home = entry ? QString::fromUtf8(entry) : QStringLiteral("/");
            if (!home.startsWith(QLatin1Char('/')))
                home.prepend(QLatin1Char('/'));
        } else {
            // A refusal during login, for example one perform's default branch mapped to Refused,
            // is reported as a refused login so finishLogin emits loginFailed.
            if (outcome.kind == Outcome::Kind::Refused)
                outcome.kind = Outcome::Kind::LoginRefused;
            // The half-open handle is dropped so the next login starts from a new one.
            close();
        }
        return outcome;
    }

    // Fetches a raw folder listing into text, trying MLSD first. If the server answers MLSD with
    // 500, 501, 502 or 504, listCommandRefused_ is set and the second pass sends LIST -a; mlsd
    // tells the parser which format came back. Any other failure, and any failure of LIST, returns
    // at once.
    Outcome list(const QString &folder, QByteArray &text, bool &mlsd) {
        step(QStringLiteral("Listing"), folder);
        if (!FtpModule::IsSafeCommandText(folder))
            return unsafe(folder);
        for (int attempt = 0; attempt < 2; ++attempt) {
            mlsd = !listCommandRefused_;
            text.clear();
            prepare(pathUrl(folder, true));
            // CUSTOMREQUEST replaces libcurl's own listing command on the folder URL.
            curl_easy_setopt(curl_, CURLOPT_CUSTOMREQUEST, mlsd ? "MLSD" : "LIST -a");
            curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, &Worker::collect);
            curl_easy_setopt(curl_, CURLOPT_WRITEDATA, &text);
            const Outcome outcome = perform();
            // Returns on success and on every failure except MLSD being an unknown command.
            if (outcome.ok() || !mlsd || outcome.kind != Outcome::Kind::Refused || !commandUnknown())
                return outcome;
            listCommandRefused_ = true; // the server knows no MLSD: LIST from now on
        }
        return Outcome::refused(lastReply_);
    }

    // items is only replaced when the listing succeeded; on failure the caller's list is left as
    // it was.
    Outcome listItems(const QString &folder, QList<FtpListItem> &items) {
        QByteArray text;
        bool mlsd = false;
        const Outcome outcome = list(folder, text, mlsd);
        if (outcome.ok())
            items = FtpListParser::parse(text, folder, mlsd);
        return outcome;
    }

    // A link at the local file's name is followed only when the manager
    // chose that file; in a folder sent whole, and in the web site's work
    // folder, only plain files go.
    Outcome uploadFile(const QString &local, const QString &remote, bool customMode, bool textFlag,
                       PlainFile::Links links = PlainFile::Links::Refuse) {
        // Posted before the name check, so the step shows even when the name is then refused.
        step(QStringLiteral("Uploading"), FtpModule::RemoteName(remote));
        if (!FtpModule::IsSafeCommandText(remote))
            return unsafe(remote);
        // Opened without waiting: a FIFO or a device at the name is refused.
        PlainFile::Opened opened = PlainFile::open(local, links);
        if (!opened.ok())
            return Outcome::refused(QStringLiteral("The file %1 could not be read: %2")
                                        .arg(QDir::toNativeSeparators(local), opened.problem));
        Source source;
        source.file = std::move(opened.file);
        // With customMode the caller's flag decides; otherwise the remote name decides through
        // IsTextName.
        source.text = customMode ? textFlag : FtpModule::IsTextName(remote);
        // The size goes to CURLOPT_INFILESIZE_LARGE, which is the upload total that progress
        // reports.
        qint64 size = source.file->size();
        if (source.text) {
            // In text mode libcurl itself turns every LF into CR LF (and counts
            // the CRs it adds), so it is handed the text with LF line ends:
            // each line then goes out with one CR LF, also a line that ended
            // in CR LF in the file.
            FtpModule::LineEnds ends;
            // Counted with a LineEnds of its own, so the converter in Source starts fresh for the
            // real pass; finish adds what the converter held back at the end of the file.
            size = 0;
            while (!source.file->atEnd())
                size += ends.toLocal(source.file->read(kBlockSize)).size();
            size += ends.finish().size();
            // Rewinds the file for readSource; without it a text upload would send nothing.
            source.file->seek(0);
        }
        prepare(pathUrl(remote, false));
        curl_easy_setopt(curl_, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(curl_, CURLOPT_TRANSFERTEXT, source.text ? 1L : 0L);
        curl_easy_setopt(curl_, CURLOPT_INFILESIZE_LARGE, curl_off_t(size));
        curl_easy_setopt(curl_, CURLOPT_READFUNCTION, &Worker::readSource);
        // source lives on this stack frame, which lasts because perform is synchronous and returns
        // before source is destroyed.
        curl_easy_setopt(curl_, CURLOPT_READDATA, &source);
        // Makes progress read libcurl's upload counters rather than its download ones.
        uploading_ = true;
        const Outcome outcome = perform();
        uploading_ = false;
        // A read error makes readSource return CURL_READFUNC_ABORT; if perform still reports
        // success, the local read failure is returned anyway.
        if (source.failed && outcome.ok())
            return Outcome::refused(QStringLiteral("The file %1 could not be read.").arg(local));
        return outcome;
    }

    Outcome downloadFile(const QString &remote, const QString &local, bool customMode, bool textFlag) {
        step(QStringLiteral("Downloading"), FtpModule::RemoteName(remote));
        if (!FtpModule::IsSafeCommandText(remote))
            return unsafe(remote);
        Sink sink;
        sink.text = customMode ? textFlag : FtpModule::IsTextName(remote);
        // The transfer runs inside the write, so the local file is replaced
        // only by a whole download and a failed one leaves it as it was.
        std::optional<Outcome> transfer;
        // The transfer runs inside AtomicFile::write's callback, whose return value tells it
        // whether the download succeeded; sink.device is only valid for the length of that call.
        const AtomicFile::Result written = AtomicFile::write(local, [&](QIODevice *device, QString *) {
            sink.device = device;
            prepare(pathUrl(remote, false));
            curl_easy_setopt(curl_, CURLOPT_TRANSFERTEXT, sink.text ? 1L : 0L);
            curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, &Worker::writeSink);
            curl_easy_setopt(curl_, CURLOPT_WRITEDATA, &sink);
            transfer = perform();
            // In text mode the converter may hold back a trailing CR from the last block; finish
            // hands it over so it reaches the file.
            if (transfer->ok() && sink.text) {
                const QByteArray rest = sink.ends.finish();
                if (device->write(rest) != rest.size())
                    sink.failed = true;
            }
            return transfer->ok() && !sink.failed;
        });
        // A transfer stopped because the file could not take more data
        // fails on the file, not on the connection.
        if (transfer && !transfer->ok() && !sink.failed)
            return *transfer;
        // Covers both a local write failure and a failure of AtomicFile itself, with the message
        // AtomicFile builds for the path.
        if (!written.ok())
            return Outcome::refused(written.message(local));
        // The transfer's own outcome when the file was written.
        return *transfer;
    }

    // Commands sent after the login, each checked for line breaks first. A
    // command that begins with "*" may fail without failing the others.
    Outcome quote(const QStringList &commands) {
        // Every command is checked before any is sent, so one bad command sends none of them.
        for (const QString &c : commands)
            if (!FtpModule::IsSafeCommandText(c))
                return unsafe(c);
        // A root request with NOBODY: libcurl runs the CURLOPT_QUOTE commands in order and
        // transfers nothing. A failing command fails the perform unless it begins with "*", whose
        // failure libcurl ignores.
        prepare(baseUrl() + QLatin1Char('/'));
        curl_easy_setopt(curl_, CURLOPT_NOBODY, 1L);
        curl_slist *list = nullptr;
        // keep holds the UTF-8 bytes of each command for as long as the list is being built.
        QList<QByteArray> keep;
        for (const QString &c : commands) {
            keep.append(c.toUtf8());
            list = curl_slist_append(list, keep.last().constData());
        }
        curl_easy_setopt(curl_, CURLOPT_QUOTE, list);
        const Outcome outcome = perform();
        // Cleared before the list is freed so the handle holds no pointer into freed memory.
        curl_easy_setopt(curl_, CURLOPT_QUOTE, nullptr);
        curl_slist_free_all(list);
        return outcome;
    }

    // A file is one DELE. A folder is listed, each entry removed depth-first, then the folder
    // itself with RMD. Entries whose names start with "." are skipped. A stopping outcome returns
    // at once; other failures are remembered, and after a successful RMD the first of them is
    // returned. For example, a refused DELE followed by a successful RMD returns the refusal,
    // while a failed RMD returns RMD's failure.
    Outcome remove(const QString &path, bool isDirectory, int depth) {
        step(QStringLiteral("Deleting"), FtpModule::RemoteName(path));
        if (!isDirectory)
            return quote({QStringLiteral("DELE ") + path});
        if (depth > kMaxFolderDepth)
            return Outcome::refused(QStringLiteral("The folder %1 is nested too deeply.").arg(path));
        QList<FtpListItem> items;
        Outcome outcome = listItems(path, items);
        if (!outcome.ok())
            return outcome;
        Outcome firstFailure;
        for (const FtpListItem &item : std::as_const(items)) {
            if (item.Name.startsWith(QLatin1Char('.')))
                continue;
            const Outcome o = remove(item.Path, item.IsDirectory(), depth + 1);
            if (stops(o))
                return o;
            if (!o.ok() && firstFailure.ok())
                firstFailure = o;
        }
        outcome = quote({QStringLiteral("RMD ") + path});
        return outcome.ok() ? firstFailure : outcome;
    }

    // "*MKD" lets an existing folder pass. The local listing leaves out symbolic links, unreadable
    // entries, "." and "..", and is sorted by name; files go through uploadFile with its default
    // link rule. The first non-stopping failure is returned after the whole folder has been tried.
    Outcome uploadFolder(const QString &local, const QString &remote, bool customMode, bool textFlag,
                         int depth) {
        if (depth > kMaxFolderDepth)
            return Outcome::refused(QStringLiteral("The folder %1 is nested too deeply.").arg(local));
        // The folder may be there already.
        Outcome outcome = quote({QStringLiteral("*MKD ") + remote});
        if (!outcome.ok())
            return outcome;
        const QFileInfoList entries = QDir(local).entryInfoList(
            QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Readable | QDir::NoSymLinks, QDir::Name);
        Outcome firstFailure;
        for (const QFileInfo &entry : entries) {
            const QString target = FtpModule::JoinRemote(remote, entry.fileName());
            const Outcome o =
                entry.isDir()
                    ? uploadFolder(entry.absoluteFilePath(), target, customMode, textFlag, depth + 1)
                    : uploadFile(entry.absoluteFilePath(), target, customMode, textFlag);
            if (stops(o))
                return o;
            if (!o.ok() && firstFailure.ok())
                firstFailure = o;
        }
        return firstFailure;
    }

    // mkpath makes the local folder and any missing parents, and succeeds when they already exist.
    // Entries are skipped if their names are unsafe locally or if they are neither a folder, a
    // file nor a link; links are fetched like files.
    Outcome downloadFolder(const QString &remote, const QString &local, bool customMode, bool textFlag,
                           int depth) {
        if (depth > kMaxFolderDepth)
            return Outcome::refused(QStringLiteral("The folder %1 is nested too deeply.").arg(remote));
        if (!QDir().mkpath(local))
            return Outcome::refused(
                QStringLiteral("The folder %1 could not be made.").arg(QDir::toNativeSeparators(local)));
        QList<FtpListItem> items;
        Outcome outcome = listItems(remote, items);
        if (!outcome.ok())
            return outcome;
        Outcome firstFailure;
        for (const FtpListItem &item : std::as_const(items)) {
            // Names from the server never leave the chosen folder.
            if (!FtpModule::IsSafeLocalName(item.Name))
                continue;
            const QString target = QDir(local).filePath(item.Name);
            Outcome o;
            if (item.IsDirectory())
                o = downloadFolder(item.Path, target, customMode, textFlag, depth + 1);
            else if (item.IsFile() || item.IsLink())
                o = downloadFile(item.Path, target, customMode, textFlag);
            else
                continue;
            if (stops(o))
                return o;
            if (!o.ok() && firstFailure.ok())
                firstFailure = o;
        }
        return firstFailure;
    }

    // Uploads under a hidden name beside the target, then renames it over the target, so the
    // remote file is never seen half written. After any failure that leaves the connection usable,
    // the hidden file is deleted with "*DELE" so a missing file does not count as an error; after
    // a stopping failure no further command is sent.
    Outcome replaceFile(const QString &local, const QString &remote, bool replacesFile) {
        // For "/site/index.html" the folder is "/site", and the hidden path is "/site/." followed
        // by "index.html" and the suffix.
        const QString folder = FtpModule::ParentDirectory(remote, QStringLiteral("/"));
        const QString hidden = FtpModule::JoinRemote(folder, hiddenUploadName(FtpModule::RemoteName(remote)));
        // The mode follows the file's own name, not the hidden one: pages and
        // style sheets go in text mode, pictures byte for byte.
        Outcome outcome = uploadFile(local, hidden, true, FtpModule::IsTextName(remote));
        if (!outcome.ok()) {
            if (!stops(outcome))
                quote({QStringLiteral("*DELE ") + hidden});
            return outcome;
        }
        // RNFR and RNTO go in one quote, because the server pairs RNTO with the RNFR just before
        // it.
        outcome = quote({QStringLiteral("RNFR ") + hidden, QStringLiteral("RNTO ") + remote});
        // The fallback runs only when the caller knows a file sits at the target, and only after
        // the first rename was refused.
        if (!outcome.ok() && !stops(outcome) && replacesFile) {
            // Servers that refuse to rename over a file: only now is the old one removed.
            outcome = quote({QStringLiteral("DELE ") + remote, QStringLiteral("RNFR ") + hidden,
                             QStringLiteral("RNTO ") + remote});
        }
        if (!outcome.ok() && !stops(outcome))
            quote({QStringLiteral("*DELE ") + hidden});
        return outcome;
    }

    // Runs one operation. Only an upload of a single chosen file follows a link at the local name.
    // Rename and MakeDirectory post their progress step here, since quote posts none.
    Outcome run(const FtpOperation &op) {
        using K = FtpOperation::Kind;
        switch (op.kind) {
        case K::UploadFile:
            return uploadFile(op.localPath, op.remotePath, op.customMode, op.text, PlainFile::Links::Follow);
        case K::UploadFolder:
            return uploadFolder(op.localPath, op.remotePath, op.customMode, op.text, 0);
        case K::DownloadFile:
            return downloadFile(op.remotePath, op.localPath, op.customMode, op.text);
        case K::DownloadDirectory:
            return downloadFolder(op.remotePath, op.localPath, op.customMode, op.text, 0);
        case K::Delete:
            return remove(op.remotePath, op.isDirectory, 0);
        case K::Rename:
            step(QStringLiteral("Renaming"), FtpModule::RemoteName(op.remotePath));
            return quote({QStringLiteral("RNFR ") + op.remotePath, QStringLiteral("RNTO ") + op.newPath});
        case K::MakeDirectory:
            step(QStringLiteral("Creating Folder"), FtpModule::RemoteName(op.remotePath));
            return quote({QStringLiteral("MKD ") + op.remotePath});
        case K::ReplaceFile:
            return replaceFile(op.localPath, op.remotePath, op.replacesFile);
        }
        // Reached only when kind holds a value outside the listed ones.
        return Outcome::refused(QStringLiteral("Unknown operation."));
    }

    // A failure that ends a batch: the connection is gone or the user stopped it.
    static bool stops(const Outcome &o) {
        return o.kind == Outcome::Kind::TimedOut || o.kind == Outcome::Kind::Connection ||
               o.kind == Outcome::Kind::Aborted;
    }

private:
    // State readSource keeps between calls: pending is the converted block being sent and offset
    // how much of it has gone; ends carries a held-back CR from block to block; failed records a
    // read error.
    struct Source {
        std::unique_ptr<QFile> file;
        bool text = false;
        bool failed = false;
        FtpModule::LineEnds ends;
        QByteArray pending;
        qsizetype offset = 0;
    };
    // device is AtomicFile's output, valid only inside its write callback; failed records a short
    // write.
    struct Sink {
        QIODevice *device = nullptr;
        bool text = false;
        bool failed = false;
        FtpModule::LineEnds ends;
    };

    // Appends listing bytes up to 64 MiB in total; returning 0 instead of n makes libcurl stop
    // with a write error, which perform reports as Refused.
    static size_t collect(char *data, size_t size, size_t count, void *user) {
        auto *text = static_cast<QByteArray *>(user);
        const size_t n = size * count;
        if (text->size() + qint64(n) > 64 * 1024 * 1024)
            return 0;
        text->append(data, qsizetype(n));
        return n;
    }

    // Fills libcurl's buffer from pending, refilling pending from the next 64 KiB block once it is
    // used up. The inner loop reads again while conversion gives nothing back, for instance a
    // block holding only a CR that was held back. At end of file, finish flushes that CR once, and
    // returning 0 ends the upload. With room 16384 and a 65536-byte pending, four calls send it
    // before the next read.
    static size_t readSource(char *buffer, size_t size, size_t count, void *user) {
        auto *s = static_cast<Source *>(user);
        const size_t room = size * count;
        if (s->offset >= s->pending.size()) {
            s->offset = 0;
            s->pending.clear();
            while (s->pending.isEmpty()) {
                const QByteArray block = s->file->read(kBlockSize);
                if (block.isEmpty()) {
                    // An empty read with no error means end of file; with an error the upload is
                    // aborted and failed tells uploadFile why.
                    if (s->file->error() != QFileDevice::NoError) {
                        s->failed = true;
                        return CURL_READFUNC_ABORT;
                    }
                    // A CR held back at the end of the last block.
                    if (s->text)
                        s->pending = s->ends.finish();
                    if (s->pending.isEmpty())
                        return 0;
                    break;
                }
                s->pending = s->text ? s->ends.toLocal(block) : block;
            }
        }
        // n is capped both by libcurl's room and by what is left of pending.
        const size_t n = std::min(room, size_t(s->pending.size() - s->offset));
        memcpy(buffer, s->pending.constData() + s->offset, n);
        s->offset += qsizetype(n);
        return n;
    }

    // Converts line ends in text mode and writes to the device. Returning the raw count n, not the
    // converted size, is what libcurl checks; returning 0 after a short write makes it stop with a
    // write error, which downloadFile then reports as a file failure.
    static size_t writeSink(char *data, size_t size, size_t count, void *user) {
        auto *s = static_cast<Sink *>(user);
        const size_t n = size * count;
        QByteArray block(data, qsizetype(n));
        if (s->text)
            block = s->ends.toLocal(block);
        if (s->device->write(block) != block.size()) {
            s->failed = true;
            return 0;
        }
        return n;
    }

    // Called by libcurl during perform; returning 1 aborts with CURLE_ABORTED_BY_CALLBACK, which
    // perform maps to Aborted. Progress is posted at most once per 100 ms, plus when done reaches
    // total, and never twice for the same count: 1000 bytes at 0 ms is posted, 5000 at 40 ms is
    // skipped, 9000 at 120 ms is posted.
    static int progress(void *user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal,
                        curl_off_t ulNow) {
        auto *w = static_cast<Worker *>(user);
        if (w->abort_->load())
            return 1;
        const qint64 done = w->uploading_ ? qint64(ulNow) : qint64(dlNow);
        const qint64 total = w->uploading_ ? qint64(ulTotal) : qint64(dlTotal);
        if (done != w->lastDone_ && (!w->progressClock_.isValid() || w->progressClock_.elapsed() >= 100 ||
                                     (total > 0 && done == total))) {
            w->progressClock_.start();
            w->lastDone_ = done;
            w->post([done, total](FtpClient *c) { emit c->transferProgress(done, total); });
        }
        return 0;
    }

    // Sees libcurl's verbose output but uses only header lines, which for FTP are the commands and
    // replies. Incoming lines keep lastReply_ at the latest reply line for replyOr and
    // commandUnknown. Outgoing lines are posted as commandSent with the password masked, and
    // during login their verb picks the progress step.
    static int debug(CURL *, curl_infotype type, char *data, size_t size, void *user) {
        auto *w = static_cast<Worker *>(user);
        if (type != CURLINFO_HEADER_IN && type != CURLINFO_HEADER_OUT)
            return 0;
        const QString text = QString::fromUtf8(data, qsizetype(size));
        for (QString line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            if (line.isEmpty())
                continue;
            if (type == CURLINFO_HEADER_IN) {
                w->lastReply_ = line;
                continue;
            }
            // Upper-cased, so "pass" is masked just as "PASS" is.
            const QString verb = line.section(QLatin1Char(' '), 0, 0).toUpper();
            if (verb == QLatin1String("PASS"))
                line = QStringLiteral("PASS ****");
            if (w->loggingIn_) {
                if (verb == QLatin1String("AUTH"))
                    w->step(QStringLiteral("Logging In..."), QStringLiteral("Securing Connection"));
                else if (verb == QLatin1String("USER"))
                    w->step(QStringLiteral("Logging In..."), QStringLiteral("Sending Username"));
                else if (verb == QLatin1String("PASS"))
                    w->step(QStringLiteral("Logging In..."), QStringLiteral("Sending Password"));
                else if (verb == QLatin1String("PWD"))
                    w->step(QStringLiteral("Logging In..."), QStringLiteral("Getting Directory"));
            }
            w->post([line](FtpClient *c) { emit c->commandSent(line); });
        }
        return 0;
    }

    // Checks the generation on the client's thread, so signals from a job that a Disconnect
    // overtook are dropped.
    void post(std::function<void(FtpClient *)> f) {
        FtpClient *client = client_;
        const quint64 gen = generation;
        replies_->post([client, gen, f = std::move(f)] {
            if (gen == client->generation_)
                f(client);
        });
    }

    void step(const QString &task, const QString &stepText) {
        post([task, stepText](FtpClient *c) { emit c->progressChange(task, stepText); });
    }

    QString baseUrl() const {
        QString host = settings_.host;
        if (host.contains(QLatin1Char(':')) && !host.startsWith(QLatin1Char('[')))
            host = QLatin1Char('[') + host + QLatin1Char(']');
        return QStringLiteral("ftp://") + host + QLatin1Char(':') + QString::number(settings_.port);
    }

    // The address of an absolute remote path: "/%2F" makes curl change to the
    // folder from the root in one CWD.
    QString pathUrl(const QString &path, bool folder) const {
        // Each segment is percent-encoded so spaces, "#", "?" and "%" keep their meaning as name
        // characters, and empty segments are dropped. "/my site/a b.html" as a file gives the base
        // plus "/%2Fmy%20site/a%20b.html"; a folder also gets a trailing "/", which tells libcurl
        // it names a directory.
        QStringList parts;
        for (const QString &part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts))
            parts << QString::fromLatin1(QUrl::toPercentEncoding(part));
        QString url = baseUrl() + QStringLiteral("/%2F") + parts.join(QLatin1Char('/'));
        if (folder && !parts.isEmpty())
            url += QLatin1Char('/');
        else if (folder)
            url += QLatin1Char('/');
        return url;
    }

    // Resets every option and sets what each request needs; the byte-array members keep the
    // strings handed to libcurl alive until the next prepare. An empty user name means an
    // anonymous login with a fixed password. The empty proxy keeps proxy settings from the
    // environment out. With secure set, TLS is required and the peer and host name are checked.
    void prepare(const QString &url) {
        curl_easy_reset(curl_);
        url_ = url.toUtf8();
        user_ = (settings_.user.isEmpty() ? QStringLiteral("anonymous") : settings_.user).toUtf8();
        password_ =
            (settings_.user.isEmpty() ? QStringLiteral("tallyhouse@localhost") : settings_.password).toUtf8();
        ca_ = settings_.caFile.toUtf8();
        // Cleared so perform can tell whether libcurl wrote a message for this request.
        errorBuffer_[0] = 0;
        lastReply_.clear();
        lastDone_ = -1;
        progressClock_.invalidate();
        CURL *c = curl_;
        curl_easy_setopt(c, CURLOPT_URL, url_.constData());
        curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
        curl_easy_setopt(c, CURLOPT_USERNAME, user_.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password_.constData());
        curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer_);
        curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(c, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_SINGLECWD));
        curl_easy_setopt(c, CURLOPT_PROXY, "");
        if (settings_.secure) {
            curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
            curl_easy_setopt(c, CURLOPT_FTPSSLAUTH, long(CURLFTPAUTH_TLS));
            curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
            curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
            if (!ca_.isEmpty())
                curl_easy_setopt(c, CURLOPT_CAINFO, ca_.constData());
        }
        // Every timeout uses the same number of seconds, at least 1: 0 becomes 1, and 30 gives an
        // accept timeout of 30000 ms. A transfer slower than 1 byte per second for that long also
        // ends as a timeout.
        const long timeout = long(qMax(1, settings_.timeout));
        curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, timeout);
        curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, timeout);
        curl_easy_setopt(c, CURLOPT_ACCEPTTIMEOUT_MS, timeout * 1000L);
        curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, timeout);
        curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &Worker::progress);
        curl_easy_setopt(c, CURLOPT_XFERINFODATA, this);
        curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
        curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, &Worker::debug);
        curl_easy_setopt(c, CURLOPT_DEBUGDATA, this);
    }

    Outcome perform() {
        using K = Outcome::Kind;
        const CURLcode code = curl_easy_perform(curl_);
        if (code == CURLE_OK)
            return Outcome{};
        // libcurl's detailed message is preferred; curl_easy_strerror gives the generic text when
        // it wrote none.
        const QString error = QString::fromUtf8(errorBuffer_[0] ? errorBuffer_ : curl_easy_strerror(code));
        switch (code) {
        case CURLE_ABORTED_BY_CALLBACK:
            return Outcome{K::Aborted, QStringLiteral("The transfer was stopped."), int(code)};
        case CURLE_OPERATION_TIMEDOUT:
        case CURLE_FTP_ACCEPT_TIMEOUT:
            return Outcome{K::TimedOut, error, int(code)};
        case CURLE_COULDNT_RESOLVE_HOST:
            return Outcome{K::Connection, error, kErrorHostNotFound};
        case CURLE_COULDNT_CONNECT:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_FTP_WEIRD_SERVER_REPLY:
        case CURLE_FTP_WEIRD_PASV_REPLY:
        case CURLE_FTP_CANT_GET_HOST:
            return Outcome{K::Connection, error, int(code)};
        case CURLE_LOGIN_DENIED:
        case CURLE_USE_SSL_FAILED:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CONNECT_ERROR:
            // During login, denied credentials and TLS failures become LoginRefused; after it they
            // are plain refusals.
            return Outcome{loggingIn_ ? K::LoginRefused : K::Refused, replyOr(error), int(code)};
        default:
            return Outcome{K::Refused, replyOr(error), int(code)};
        }
    }

    // The server's last reply when it refused something, else what failed.
    QString replyOr(const QString &error) const {
        if (!lastReply_.isEmpty() &&
            (lastReply_.at(0) == QLatin1Char('4') || lastReply_.at(0) == QLatin1Char('5')))
            return lastReply_;
        return error;
    }

    // 500, 501, 502 and 504 mean the command is unknown or unsupported; list uses this to fall
    // back from MLSD.
    bool commandUnknown() const {
        return lastReply_.startsWith(QLatin1String("500")) || lastReply_.startsWith(QLatin1String("501")) ||
               lastReply_.startsWith(QLatin1String("502")) || lastReply_.startsWith(QLatin1String("504"));
    }

    // CR and LF are shown as "\r" and "\n" and NULs removed, so the message shows the name on one
    // line.
    Outcome unsafe(const QString &text) const {
        return Outcome::refused(
            QStringLiteral("The name \"%1\" holds a line break or a NUL character and cannot be sent.")
                .arg(QString(text)
                         .replace(QLatin1Char('\r'), QStringLiteral("\\r"))
                         .replace(QLatin1Char('\n'), QStringLiteral("\\n"))
                         .remove(QChar(0))));
    }

    FtpClient *client_;
    CallQueue *replies_; // lives on the client's thread
    CURL *curl_ = nullptr;
    Settings settings_;
    // Own the bytes whose pointers libcurl holds between prepare and perform.
    QByteArray url_, user_, password_, ca_;
    // libcurl writes messages of up to CURL_ERROR_SIZE bytes here during perform.
    char errorBuffer_[CURL_ERROR_SIZE] = {};
    QString lastReply_;
    bool loggingIn_ = false;
    bool uploading_ = false;
    // Kept for the worker's lifetime, so once MLSD has been rejected every later listing goes
    // straight to LIST.
    bool listCommandRefused_ = false;
    // -1 makes the first count of each request differ and so get posted.
    qint64 lastDone_ = -1;
    QElapsedTimer progressClock_;
};

// ---------------------------------------------------------------- the client

FtpClient::FtpClient(QObject *parent)
    : QObject(parent), abort_(std::make_shared<std::atomic<bool>>(false)),
      abortAll_(std::make_shared<std::atomic<bool>>(false)) {
    // Registered so these types can travel through queued signal connections.
    qRegisterMetaType<FtpListing>();
    qRegisterMetaType<FtpResult>();
    qRegisterMetaType<QList<FtpResult>>();
    // A child of the client, so replies run on the client's thread.
    replies_ = new CallQueue(this);
    worker_ = std::make_unique<Worker>(this, replies_);
    // Created without a parent so the destructor alone decides when it is deleted; jobs_ has no
    // parent either, because moveToThread refuses objects that have one.
    thread_ = new QThread;
    thread_->setObjectName(QStringLiteral("FtpClient"));
    jobs_ = new CallQueue;
    jobs_->moveToThread(thread_);
    thread_->start();
}

FtpClient::~FtpClient() {
    // Drops any reply still waiting on replies_ from the job being wound down.
    ++generation_;
    // abortAll_ first: a stop the batch sees while abortAll_ is still false
    // stops only the file under way, and the batch goes on with the next.
    abortAll_->store(true);
    abort_->store(true);
    // The connection is closed on its own thread as the last of the thread's
    // work. Only once that call has run does this thread end the client's:
    // a call that quit the thread itself could let it delete its event
    // dispatcher while the post of that very call still wakes it (Qt wakes
    // the receiver after letting go of its lock). The flag under the mutex
    // also hands what the work left over to this thread, which then destroys
    // the worker.
    struct Closed {
        std::mutex lock;
        std::condition_variable done;
        bool closed = false;
    };
    const auto closed = std::make_shared<Closed>();
    Worker *worker = worker_.get();
    // Queued behind the running job, which the stop flags cut short, so the handle is closed on
    // the thread that used it.
    jobs_->post([worker, closed] {
        worker->close();
        const std::lock_guard<std::mutex> guard(closed->lock);
        closed->closed = true;
        closed->done.notify_one();
    });
    {
        std::unique_lock<std::mutex> guard(closed->lock);
        // The predicate guards against spurious wake-ups and against a notify that came before the
        // wait began.
        closed->done.wait(guard, [&closed] { return closed->closed; });
    }
    // Only now may the thread end; jobs_ is deleted after the thread has stopped, and the worker
    // last.
    thread_->quit();
    thread_->wait();
    delete jobs_;
    delete thread_;
    worker_.reset();
}

// Marks the client busy, makes new stop flags, and queues the job with the current generation. The
// worker takes on the generation and flags before it runs the job, so every delivery from it is
// tagged correctly. Jobs run one at a time in the order posted. Always returns true.
bool FtpClient::startJob(std::function<void(Worker &)> job) {
    busy_ = true;
    // Each job has stop flags of its own, so a job that is still winding down
    // after a Disconnect cannot miss its stop.
    abort_ = std::make_shared<std::atomic<bool>>(false);
    abortAll_ = std::make_shared<std::atomic<bool>>(false);
    Worker *worker = worker_.get();
    const quint64 gen = generation_;
    jobs_->post([worker, gen, abort = abort_, all = abortAll_, job = std::move(job)] {
        worker->generation = gen;
        worker->abort_ = abort;
        worker->abortAll_ = all;
        job(*worker);
    });
    return true;
}

bool FtpClient::Login(const QString &host, int port, const QString &user, const QString &password) {
    // Any previous connection is dropped first, which also bumps the generation.
    if (state_ != State::Closed)
        Disconnect();
    Worker::Settings settings;
    settings.host = host.trimmed();
    settings.port = port;
    settings.user = user;
    settings.password = password;
    settings.secure = secure_;
    settings.caFile = caFile_;
    settings.timeout = timeout_;
    host_ = settings.host;
    current_ = QStringLiteral("/");
    state_ = State::LoggingIn;
    // A "/" in the host would change the URL built from it. The refusal is signalled at once with
    // no job started, and true is still returned.
    if (!FtpModule::IsSafeCommandText(user) || !FtpModule::IsSafeCommandText(password) ||
        !FtpModule::IsSafeCommandText(settings.host) || settings.host.contains(QLatin1Char('/'))) {
        state_ = State::Closed;
        emit loginFailed(QStringLiteral("The server name, user name or password holds a character that "
                                        "cannot be sent."));
        return true;
    }
    return startJob([settings](Worker &w) {
        QString home;
        const Outcome outcome = w.login(settings, home);
        w.deliver([outcome, home](FtpClient *c, quint64 gen) { c->finishLogin(gen, outcome, home); });
    });
}

// Ignores an answer from an older generation. On failure the connection is closed first, then one
// signal tells what went wrong: a stop, a timeout, a connection error, or a refused login.
void FtpClient::finishLogin(quint64 generation, const Outcome &outcome, const QString &home) {
    if (generation != generation_)
        return;
    busy_ = false;
    if (outcome.ok()) {
        state_ = State::LoggedIn;
        current_ = home;
        emit loggedIn();
        emit operationCompleted();
        return;
    }
    closeConnection();
    switch (outcome.kind) {
    case Outcome::Kind::Aborted:
        emit abortSuccess();
        break;
    case Outcome::Kind::TimedOut:
        emit timedOut();
        break;
    case Outcome::Kind::Connection:
        emit tcpError(outcome.code, outcome.message);
        break;
    default:
        emit loginFailed(outcome.message);
        break;
    }
}

void FtpClient::Disconnect() {
    closeConnection();
}

// Bumping the generation drops every pending delivery; the flags stop the running job, and the
// handle is closed on the worker thread after it.
void FtpClient::closeConnection() {
    ++generation_;
    // abortAll_ first: a stop the batch sees while abortAll_ is still false
    // stops only the file under way, and the batch goes on with the next.
    abortAll_->store(true);
    abort_->store(true);
    state_ = State::Closed;
    busy_ = false;
    Worker *worker = worker_.get();
    jobs_->post([worker] { worker->close(); });
}

// Nothing running means the stop is reported at once. With all false, a batch drops only the
// operation under way and goes on.
void FtpClient::Abort(bool all) {
    if (!busy_) {
        emit abortSuccess();
        return;
    }
    abortAll_->store(all);
    abort_->store(true);
}

// An empty path means the current folder, and a relative path is joined to it.
QString FtpClient::absolute(const QString &path) const {
    if (path.isEmpty())
        return current_;
    return path.startsWith(QLatin1Char('/')) ? path : FtpModule::JoinRemote(current_, path);
}

// Drops stale answers. Timeouts and connection errors close the connection and end without
// operationCompleted; every other case emits its own signal, if any, and then operationCompleted.
void FtpClient::finishOperation(quint64 generation, const Outcome &outcome, std::function<void()> onSuccess) {
    if (generation != generation_)
        return;
    busy_ = false;
    switch (outcome.kind) {
    case Outcome::Kind::Ok:
        onSuccess();
        break;
    case Outcome::Kind::TimedOut:
        closeConnection();
        emit timedOut();
        return;
    case Outcome::Kind::Connection:
        closeConnection();
        emit tcpError(outcome.code, outcome.message);
        return;
    case Outcome::Kind::Aborted:
        emit abortSuccess();
        break;
    case Outcome::Kind::Refused:
    case Outcome::Kind::LoginRefused:
        emit protocolError(outcome.message);
        break;
    }
    emit operationCompleted();
}

// Parsing happens on the client's thread after the answer arrives, and only a successful listing
// moves current_ to the folder listed; with all false, VisibleFiles filters the result.
bool FtpClient::ListFiles(const QString &path, bool all) {
    if (!acceptsRequest())
        return false;
    const QString folder = absolute(path);
    return startJob([folder, all](Worker &w) {
        QByteArray text;
        bool mlsd = false;
        const Outcome outcome = w.list(folder, text, mlsd);
        w.deliver([outcome, folder, all, text, mlsd](FtpClient *c, quint64 gen) {
            c->finishOperation(gen, outcome, [c, folder, all, text, mlsd] {
                c->current_ = folder;
                FtpListing listing;
                listing.Path = folder;
                listing.items = FtpListParser::parse(text, folder, mlsd);
                if (!all)
                    listing = listing.VisibleFiles();
                emit c->listReceived(listing, all);
            });
        });
    });
}

// Runs one operation as a job; onSuccess, when given, runs on the client's thread after a
// successful answer.
bool FtpClient::runSingle(const FtpOperation &op, std::function<void(FtpClient *)> onSuccess) {
    if (!acceptsRequest())
        return false;
    return startJob([op, onSuccess = std::move(onSuccess)](Worker &w) {
        const Outcome outcome = w.run(op);
        w.deliver([outcome, onSuccess](FtpClient *c, quint64 gen) {
            c->finishOperation(gen, outcome, [c, onSuccess] {
                if (onSuccess)
                    onSuccess(c);
            });
        });
    });
}

// FtpQueue builds the operation, so a single upload is built the same way as one in a batch.
bool FtpClient::UploadFile(const QString &localFile, const QString &remoteFolder, const QString &name,
                           bool customMode, bool text) {
    FtpQueue q;
    q.UploadFile(localFile, absolute(remoteFolder), name, customMode, text);
    const FtpOperation op = q.operations.first();
    return runSingle(op, [op](FtpClient *c) { emit c->fileComplete(op.remotePath, op.localPath, true); });
}

bool FtpClient::UploadFolder(const QString &localFolder, const QString &remoteFolder, const QString &name,
                             bool customMode, bool text) {
    FtpQueue q;
    q.UploadFolder(localFolder, absolute(remoteFolder), name, customMode, text);
    const FtpOperation op = q.operations.first();
    return runSingle(op,
                     [op](FtpClient *c) { emit c->directoryComplete(op.remotePath, op.localPath, true); });
}

bool FtpClient::DownloadFile(const QString &remotePath, const QString &localFile, bool customMode,
                             bool text) {
    FtpQueue q;
    q.DownloadFile(absolute(remotePath), localFile, customMode, text);
    const FtpOperation op = q.operations.first();
    return runSingle(op, [op](FtpClient *c) { emit c->fileComplete(op.remotePath, op.localPath, false); });
}

bool FtpClient::Rename(const QString &oldPath, const QString &newPath) {
    FtpOperation op;
    op.kind = FtpOperation::Kind::Rename;
    op.remotePath = absolute(oldPath);
    op.newPath = absolute(newPath);
    return runSingle(op, nullptr);
}

bool FtpClient::MakeDirectory(const QString &path) {
    FtpOperation op;
    op.kind = FtpOperation::Kind::MakeDirectory;
    op.remotePath = absolute(path);
    return runSingle(op, [op](FtpClient *c) { emit c->directoryComplete(op.remotePath, QString(), true); });
}

bool FtpClient::Delete(const QString &path, bool isDirectory) {
    FtpQueue q;
    q.Delete(absolute(path), isDirectory);
    return runSingle(q.operations.first(), nullptr);
}

// Paths become absolute here on the client's thread, against current_ as it is at the time of the
// call.
bool FtpClient::Perform(const FtpQueue &queue) {
    if (!acceptsRequest())
        return false;
    QList<FtpOperation> operations;
    for (FtpOperation op : queue.operations) {
        op.remotePath = absolute(op.remotePath);
        if (op.kind == FtpOperation::Kind::Rename)
            op.newPath = absolute(op.newPath);
        operations.append(op);
    }
    return startJob([operations](Worker &w) {
        QList<FtpResult> results;
        Outcome last;
        for (const FtpOperation &op : operations) {
            FtpResult result;
            result.operation = op;
            // Once an operation has timed out, lost the connection or been stopped for the whole
            // batch, each later one is listed as not done with that reason.
            if (Worker::stops(last)) {
                result.message = QStringLiteral("Not done: ") + last.message;
                results.append(result);
                continue;
            }
            const Outcome outcome = w.run(op);
            result.ok = outcome.ok();
            result.message = outcome.message;
            results.append(result);
            // Stopped with abortAll_ false: the flag is cleared so the next operation is not
            // stopped as well.
            if (outcome.kind == Outcome::Kind::Aborted && !w.abortAll_->load()) {
                w.abort_->store(false); // only this operation was stopped
                continue;
            }
            if (Worker::stops(outcome))
                last = outcome;
        }
        // The generation is checked again after queueCompleted because a handler of that signal
        // may have disconnected; a timeout or connection error in the batch then closes the
        // connection instead of emitting operationCompleted.
        w.deliver([results, last](FtpClient *c, quint64 gen) {
            if (gen != c->generation_)
                return;
            c->busy_ = false;
            emit c->queueCompleted(results);
            if (gen != c->generation_)
                return; // a handler disconnected
            switch (last.kind) {
            case Outcome::Kind::TimedOut:
                c->closeConnection();
                emit c->timedOut();
                return;
            case Outcome::Kind::Connection:
                c->closeConnection();
                emit c->tcpError(last.code, last.message);
                return;
            case Outcome::Kind::Aborted:
                emit c->abortSuccess();
                break;
            default:
                break;
            }
            emit c->operationCompleted();
        });
    });
}
