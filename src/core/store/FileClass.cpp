/*
 * Implements the case-insensitive key/value store. pairs_ holds each key in its first spelling
 * with its escaped value, in writing order, and index_ maps the case-folded key to that pair's
 * slot. Every write goes through setRaw and every removal through DeletePref, and both first note
 * the prior value into any open journal. A removal leaves a dead slot so the positions in index_
 * stay valid, and compact rebuilds both containers once dead slots dominate. Text comes in through
 * the CR-line constructor or OpenFile's LF lines, both via parseLine, and goes out through
 * joinedPairs, which WriteDataString, WriteTo and WriteFile share.
 */
#include "core/store/FileClass.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <limits>

#include "core/platform/AtomicFile.h"
#include "core/platform/BackgroundTask.h"
#include "core/platform/Progress.h"
#include "core/platform/Prompter.h"
#include "core/store/Globals.h"
#include "core/store/StoreLimits.h"
#include "core/store/TallyhouseGlobals.h"

namespace {
// CR is the line end of the in-memory text form, LF the line end of files, and TAB separates a key
// from its value; all three are escaped inside stored values.
const QChar kCR(13);
const QChar kLF(10);
const QChar kTAB(9);

// Folds a key for lookup in index_. Pure ASCII is lowered in place ("Key" gives "key"). The first
// character at or above 0x80 abandons that work and folds the whole key with Qt instead.
QString folded(const QString &key) {
    // Keys are nearly always plain ASCII, whose folding is its lower case.
    QString out(key.size(), Qt::Uninitialized);
    char16_t *to = reinterpret_cast<char16_t *>(out.data());
    for (const QChar c : key) {
        const char16_t u = c.unicode();
        if (u >= 0x80)
            return key.toCaseFolded();
        *to++ = u >= 'A' && u <= 'Z' ? char16_t(u + ('a' - 'A')) : u;
    }
    return out;
}
} // namespace

FileClass::FileClass() = default;

FileClass::FileClass(const QString &text, Progress *progress, bool show) {
    // The lines are counted only for a progress window to show.
    const int lines =
        progress ? int(qMin<qsizetype>(text.count(kCR) + 1, std::numeric_limits<int>::max())) : 0;
    ProgressSteps steps(progress, QStringLiteral("Opening File..."), lines, show);
    const QStringView all(text);
    qsizetype start = 0;
    // Splits on CR only, so an LF stays inside its line. The piece after the last CR is parsed
    // too, and parseLine skips it when it is empty because it has no tab. Example: "a\tb\rc\td"
    // stores a=b and c=d.
    while (true) {
        const qsizetype end = all.indexOf(kCR, start);
        steps.advance();
        parseLine(end < 0 ? all.mid(start) : all.mid(start, end - start));
        BackgroundTask::yield();
        if (end < 0)
            break;
        start = end + 1;
    }
}

// Exactly one TAB is required: "k\tv" stores v under k, while "k\tv\tw" and "kv" are skipped. The
// value may be empty ("k\t").
void FileClass::parseLine(QStringView line) {
    const qsizetype tab = line.indexOf(kTAB);
    if (tab < 0 || line.indexOf(kTAB, tab + 1) >= 0)
        return; // not one key and one value: skipped
    // A key given again: the later value wins.
    setRaw(line.left(tab).toString(), line.mid(tab + 1).toString());
}

bool FileClass::OpenFile(const QString &path, QString *error) {
    // The store is cleared and unbound before anything can fail, so every failure return leaves it
    // empty and unbound. An open journal is marked replaced because every key is dropped at once.
    if (journal_.open)
        journal_.open->replaced = true;
    pairs_.clear();
    index_.clear();
    liveCount_ = 0;
    theFile.clear();
    Saved = false;

    const QString absolute = QFileInfo(path).absoluteFilePath();
    QFile file(absolute);
    if (!file.exists()) {
        // A missing file is created empty, as any file is written.
        const AtomicFile::Result created = AtomicFile::write(absolute, QByteArray());
        if (!created.ok()) {
            if (error)
                *error = created.message(absolute);
            return false;
        }
    }
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error =
                QStringLiteral("The file \"%1\" could not be opened: %2").arg(absolute, file.errorString());
        return false;
    }
    // The size is checked before readAll, so an oversized file is never loaded into memory.
    if (file.size() > StoreLimits::kMaxFileBytes) {
        if (error)
            *error = QStringLiteral("The file \"%1\" is too large to be a settings file.").arg(absolute);
        return false;
    }
    const QString text = QString::fromUtf8(file.readAll());
    const QStringView all(text);
    qsizetype start = 0;
    // Splits on LF and chops one CR before it, so CRLF files read the same as LF files. Running
    // while start is at most the size parses the text after the last LF; a trailing LF gives one
    // empty piece, which parseLine skips.
    while (start <= all.size()) {
        qsizetype end = all.indexOf(kLF, start);
        if (end < 0)
            end = all.size();
        QStringView line = all.mid(start, end - start);
        if (line.endsWith(kCR))
            line.chop(1);
        parseLine(line);
        BackgroundTask::yield();
        start = end + 1;
    }
    // The store is bound and marked saved only after every line has been parsed.
    theFile = absolute;
    Saved = true;
    return true;
}

bool FileClass::Create_File(const QString &path, const QString &creator, const QString &type,
                            Prompter &prompter, QString *error) {
    // theFile is set before the write, so the store stays bound to path even when WriteFile
    // returns false.
    theFile = QFileInfo(path).absoluteFilePath();
    fileCreator = creator;
    fileType = type;
    return WriteFile(prompter, error);
}

// The pointer points into pairs_ and is only usable until the next write or deletion, either of
// which may move or compact the list.
const QString *FileClass::rawValue(const QString &key) const {
    const auto it = index_.constFind(folded(key));
    if (it == index_.constEnd())
        return nullptr;
    return &pairs_.at(*it).value;
}

// A key is recorded only on its first change while the journal is open, so before keeps the state
// from when recording began. A key absent at that point is recorded as nullopt.
void FileClass::note(const QString &foldedKey) {
    Journal *journal = journal_.open;
    if (!journal || journal->before.contains(foldedKey))
        return;
    const auto it = index_.constFind(foldedKey);
    journal->before.insert(foldedKey, it == index_.constEnd() ? std::nullopt
                                                              : std::optional<QString>(pairs_.at(*it).value));
}

std::optional<QString> FileClass::storedValue(const QString &key) const {
    const QString *value = rawValue(key);
    return value ? std::optional<QString>(*value) : std::nullopt;
}

// An existing key keeps its first spelling and its slot, so rewriting a value never changes
// writing order; a new key goes to the end. note runs first, while the old value is still in
// place.
void FileClass::setRaw(const QString &key, QString &&storedValue) {
    QString f = folded(key);
    note(f);
    const auto it = index_.constFind(f);
    if (it != index_.constEnd()) {
        pairs_[*it].value = std::move(storedValue);
        return;
    }
    index_.insert(std::move(f), pairs_.size());
    pairs_.append(Pair{key, std::move(storedValue), true});
    ++liveCount_;
}

// A deleted pair stays in pairs_ as a dead, emptied slot because index_ holds positions; erasing
// it would shift every later position.
void FileClass::DeletePref(const QString &key) {
    const auto it = index_.find(folded(key));
    if (it == index_.end())
        return;
    note(it.key());
    Pair &p = pairs_[*it];
    p.live = false;
    p.key.clear();
    p.value.clear();
    index_.erase(it);
    --liveCount_;
    // Compacts only beyond 64 slots and when fewer than half are live. For example, 100 slots with
    // 49 live compacts, while 60 slots never does.
    if (pairs_.size() > 64 && liveCount_ < pairs_.size() / 2)
        compact();
}

// Keeps the live pairs in their order and rebuilds index_ from scratch, since every position after
// a dead slot moves down.
void FileClass::compact() {
    QList<Pair> kept;
    kept.reserve(liveCount_);
    for (Pair &p : pairs_) {
        if (p.live)
            kept.append(std::move(p));
    }
    pairs_ = std::move(kept);
    index_.clear();
    index_.reserve(pairs_.size());
    for (qsizetype i = 0; i < pairs_.size(); ++i)
        index_.insert(folded(pairs_.at(i).key), i);
}

bool FileClass::HasKey(const QString &key) const {
    return rawValue(key) != nullptr;
}

QStringList FileClass::Keys() const {
    QStringList keys;
    keys.reserve(liveCount_);
    for (const Pair &p : pairs_) {
        if (p.live)
            keys.append(p.key);
    }
    return keys;
}

// Returns text itself when none of CR, LF or TAB occurs. Otherwise each becomes its marker, e.g.
// "a\tb" becomes "a^TABb", so no stored value can split a line or separate a key from its value.
QString FileClass::Strip_CRs(const QString &text) {
    bool plain = true;
    for (QChar c : text) {
        if (c == kCR || c == kLF || c == kTAB) {
            plain = false;
            break;
        }
    }
    if (plain)
        return text;
    QString out;
    out.reserve(text.size() + 16);
    for (QChar c : text) {
        if (c == kCR)
            out.append(QLatin1String("^CR"));
        else if (c == kLF)
            out.append(QLatin1String("^LF"));
        else if (c == kTAB)
            out.append(QLatin1String("^TAB"));
        else
            out.append(c);
    }
    return out;
}

QString FileClass::Convert_CRs(const QString &text) {
    qsizetype caret = text.indexOf(QLatin1Char('^'));
    if (caret < 0)
        return text;
    // One pass over the text: "^CR", "^LF" and "^TAB" (any letter case) each
    // become their character. No replacement can form another sequence, so
    // this is what replacing them one kind after another gives.
    static const struct {
        QLatin1String code;
        QChar character;
    } kCodes[] = {{QLatin1String("CR"), kCR}, {QLatin1String("LF"), kLF}, {QLatin1String("TAB"), kTAB}};
    const QStringView all(text);
    QString out;
    out.reserve(text.size());
    qsizetype copied = 0;
    // When the text after a caret matches no code, the search resumes one past it. So in "^^LF"
    // the first caret is copied as text and the second starts the marker.
    while (caret >= 0) {
        qsizetype next = caret + 1;
        for (const auto &c : kCodes) {
            if (all.mid(caret + 1).startsWith(c.code, Qt::CaseInsensitive)) {
                out.append(all.mid(copied, caret - copied));
                out.append(c.character);
                copied = next = caret + 1 + c.code.size();
                break;
            }
        }
        caret = text.indexOf(QLatin1Char('^'), next);
    }
    // copied stays 0 only when no caret began a code, and then text is returned unchanged.
    if (copied == 0)
        return text;
    out.append(all.mid(copied));
    return out;
}

QString FileClass::GetString(const QString &key, const QString &defaultValue) const {
    const QString *v = rawValue(key);
    // Only a stored value is unescaped; defaultValue is returned exactly as given.
    return v ? Convert_CRs(*v) : defaultValue;
}

void FileClass::SetString(const QString &key, const QString &value) {
    setRaw(key, Strip_CRs(value));
}

bool FileClass::GetBoolean(const QString &key, bool defaultValue) const {
    const QString *v = rawValue(key);
    return v ? Globals::stringBool(Convert_CRs(*v)) : defaultValue;
}

void FileClass::SetBoolean(const QString &key, bool value) {
    SetString(key, Globals::boolStr(value));
}

qint32 FileClass::GetInteger(const QString &key, qint32 defaultValue) const {
    const QString *v = rawValue(key);
    return v ? Globals::ValInt(*v) : defaultValue;
}

void FileClass::SetInteger(const QString &key, qint32 value) {
    SetString(key, Globals::Str(value));
}

double FileClass::GetDouble(const QString &key, double defaultValue) const {
    const QString *v = rawValue(key);
    return v ? Globals::Val(*v) : defaultValue;
}

void FileClass::SetDouble(const QString &key, double value) {
    SetString(key, Globals::Str(value));
}

float FileClass::GetSingle(const QString &key, float defaultValue) const {
    const QString *v = rawValue(key);
    if (!v)
        return defaultValue;
    const double d = Globals::Val(*v);
    // A value beyond float's range reads as 0, not as the default: "1e39" gives 0.
    if (d > double(std::numeric_limits<float>::max()) || d < -double(std::numeric_limits<float>::max()))
        return 0;
    return float(d);
}

void FileClass::SetSingle(const QString &key, float value) {
    SetString(key, Globals::Str(value));
}

RgbColor FileClass::GetColor(const QString &key, RgbColor defaultValue) const {
    const QString *v = rawValue(key);
    if (!v)
        return defaultValue;
    const QList<QStringView> fields = QStringView(*v).split(QLatin1Char(','));
    // Fields beyond the stored ones read 0, and each field is clamped to 0..255: "300,-5" gives
    // red 255, green 0, blue 0.
    auto field = [&](int i) { return i < fields.size() ? qBound(0, Globals::ValInt(fields.at(i)), 255) : 0; };
    return RgbColor{field(0), field(1), field(2)};
}

void FileClass::SetColor(const QString &key, RgbColor value) {
    SetString(key, Globals::Str(qint32(value.red)) + QLatin1Char(',') + Globals::Str(qint32(value.green)) +
                       QLatin1Char(',') + Globals::Str(qint32(value.blue)));
}

QDateTime FileClass::GetDate(const QString &key, QDateTime &date) const {
    const QString *v = rawValue(key);
    if (!v)
        return date;
    // The stored value is seconds, possibly fractional, rounded to the nearest millisecond: "1.5"
    // gives 1500 ms after the epoch. When the key is absent or out of range, date is returned
    // unchanged.
    const double seconds = Globals::Val(*v);
    // Dates beyond year ±200,000 are not dates; keep the one passed in.
    if (std::abs(seconds) < 6.0e12)
        date = QDateTime::fromMSecsSinceEpoch(qint64(std::llround(seconds * 1000.0)));
    return date;
}

void FileClass::SetDate(const QString &key, const QDateTime &date) {
    // Stores seconds as a double, the unit GetDate reads back.
    SetDouble(key, double(date.toMSecsSinceEpoch()) / 1000.0);
}

namespace {
// A path resolves when it is absolute and its folder exists.
bool resolves(const QString &path) {
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return false;
    // Only the containing folder must exist; the file itself need not.
    return QFileInfo(path).absoluteDir().exists();
}
} // namespace

QString FileClass::GetFolderItem(const QString &key, const QString &defaultPath, bool nilFlag) const {
    // The default path goes through the same check, so a default that does not resolve falls back
    // too.
    const QString path = GetString(key, defaultPath);
    if (resolves(path))
        return QDir::cleanPath(path);
    return nilFlag ? QString() : TallyhouseGlobals::DefaultFileDirectory();
}

QString FileClass::GetFolderItemNil(const QString &key, const QString &defaultPath) const {
    const QString path = GetString(key, defaultPath);
    return resolves(path) ? QDir::cleanPath(path) : QString();
}

void FileClass::SetFolderItem(const QString &key, const QString &path) {
    if (path.isEmpty())
        DeletePref(key);
    else
        SetString(key, QFileInfo(path).absoluteFilePath());
}

QString FileClass::joinedPairs(QChar lineEnd, ProgressSteps *steps) const {
    // The reserve counts dead slots too; their key and value are empty, so each adds only the 2
    // for TAB and line end.
    qsizetype size = 0;
    for (const Pair &p : pairs_)
        size += p.key.size() + p.value.size() + 2;
    QString text;
    text.reserve(size);
    for (const Pair &p : pairs_) {
        if (!p.live)
            continue;
        if (steps)
            steps->advance();
        text.append(p.key);
        text.append(kTAB);
        // A CR read into a value from a file of LF lines would be taken for
        // part of the line end when read back: it is written as its marker.
        if (lineEnd == kLF && p.value.contains(kCR))
            text.append(QString(p.value).replace(kCR, QLatin1String("^CR")));
        else
            text.append(p.value);
        text.append(lineEnd);
        BackgroundTask::yield();
    }
    return text;
}

QString FileClass::WriteDataString(Progress *progress) const {
    ProgressSteps steps(progress, QStringLiteral("Saving File..."), liveCount_ - 1, true);
    // CR-ended lines, the form the text constructor reads back.
    return joinedPairs(kCR, &steps);
}

bool FileClass::WriteTo(QIODevice *device, QString *error) const {
    if (!device || !device->isWritable()) {
        if (error)
            *error = QStringLiteral("The file is not open for writing.");
        return false;
    }
    // LF lines in UTF-8, the form OpenFile reads back.
    const QByteArray bytes = joinedPairs(kLF, nullptr).toUtf8();
    // A short write counts as failure, so a partly written device is reported to the caller.
    if (device->write(bytes) != bytes.size()) {
        if (error)
            *error = device->errorString();
        return false;
    }
    return true;
}

bool FileClass::WriteFile(Prompter &prompter, QString *error) {
    // An unbound store reports through prompter and error and writes nothing.
    if (!Created()) {
        PromptRequest r;
        r.message = QStringLiteral("The file could not be saved as it has not been created");
        prompter.ask(r);
        if (error)
            *error = r.message;
        return false;
    }
    // AtomicFile hands its device to WriteTo. Saved is set only after the write reports success,
    // so a failed write leaves the flag as it was.
    const AtomicFile::Result written = AtomicFile::write(
        theFile, [this](QIODevice *device, QString *reason) { return WriteTo(device, reason); });
    if (!written.ok()) {
        if (error)
            *error = written.message(theFile);
        return false;
    }
    Saved = true;
    return true;
}
