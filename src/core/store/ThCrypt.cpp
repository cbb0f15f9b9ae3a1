/*
 * Reads and writes the pool-file container: it builds the 18-byte prefix, enciphers the UTF-8 text
 * with a key derived from the shared KeySettings, and on save appends a check line whose CRC-32
 * covers the prefix and the text. GenerateKey produces a key text, EncryptionKey stretches it to
 * the key bytes, and cipher turns those into one additive delta per key position. Reading runs
 * ReadFile, then ReadContainer (size limit), then ReadContainerBytes (header, version,
 * deciphering, check line, UTF-8). DecryptFile and EncryptFile wrap these with prompts. The key
 * settings are one static object that setKeySettings replaces for every later call.
 */
#include "core/store/ThCrypt.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QVarLengthArray>

#include <array>

#include "core/platform/AtomicFile.h"
#include "core/platform/BackgroundTask.h"
#include "core/platform/Prompter.h"
#include "core/store/StoreLimits.h"

namespace ThCrypt {

// Every field is filled here, so each derivation below works on these values unless setKeySettings
// was called.
KeySettings KeySettings::defaults() {
    KeySettings s;
    s.seedPhrase = QByteArrayLiteral("Every bracket busts by May");
    s.lengthFactor = 37;
    s.lengthOffset = 11;
    s.innerStart = 6;
    s.sliceOffset = 5;
    s.sliceModulus = 11;
    s.sliceExtra = 17;
    s.shortLimit = 48;
    s.padWord = QByteArrayLiteral("courtside");
    s.firstFactor = 3;
    s.firstOffset = 7;
    s.secondFactor = 5;
    s.secondOffset = 1;
    s.firstPiece = QByteArrayLiteral("rebnd");
    s.secondPiece = QByteArrayLiteral("swish");
    return s;
}

namespace {
// A function-local static, built from the defaults on first use and shared by every caller, which
// keeps one set of settings for the whole program.
KeySettings &current() {
    static KeySettings settings = KeySettings::defaults();
    return settings;
}

QByteArray md5(const QByteArray &data) {
    return QCryptographicHash::hash(data, QCryptographicHash::Md5);
}

QByteArray decimal(qsizetype value) {
    return QByteArray::number(qlonglong(value));
}

// Bytes between yields of the cipher loops.
constexpr qsizetype kCipherSlice = 64 * 1024;

// Both directions share this loop. Only the add-or-subtract choice flips, so deciphering with the
// same key text restores each byte exactly.
void cipher(QByteArray &buffer, const QByteArray &keyText, bool encipher) {
    if (buffer.isEmpty())
        return;
    const QByteArray key = EncryptionKey(keyText);
    const qsizetype keyLength = key.size();
    if (keyLength == 0)
        return;
    // Byte j moves by the key byte at j modulo the key's length: up when the
    // key byte's low bit says so (odd to encipher, even to decipher), else
    // down. One delta per key position, added modulo 256, does the same
    // without a division per byte.
    QVarLengthArray<quint8, 128> delta(keyLength);
    for (qsizetype i = 0; i < keyLength; ++i) {
        const quint8 kb = quint8(key.at(i));
        // Example: key byte 3 is odd, so enciphering adds 3. Deciphering stores 0 - 3 = 253, and
        // adding 253 modulo 256 takes the 3 back off. An even byte 4 is subtracted when
        // enciphering and added when deciphering.
        const bool add = (kb & 1) == (encipher ? 1 : 0);
        delta[i] = add ? kb : quint8(0u - kb);
    }
    auto *d = reinterpret_cast<quint8 *>(buffer.data());
    const qsizetype n = buffer.size();
    qsizetype position = 0; // in the key
    // The key position carries across slices, so slicing does not change the result. Yielding
    // happens only after a full slice, so a buffer of 64 KiB or less never yields.
    for (qsizetype start = 0; start < n; start += kCipherSlice) {
        const qsizetype end = qMin(n, start + kCipherSlice);
        for (qsizetype j = start; j < end; ++j) {
            d[j] = quint8(d[j] + delta[position]);
            if (++position == keyLength)
                position = 0;
        }
        if (end - start == kCipherSlice)
            BackgroundTask::yield();
    }
}

// 15 header bytes, then the version high byte first, then the flag, 18 bytes in all. Version 257
// becomes the bytes 1 and 1.
QByteArray containerPrefix(qint16 version) {
    QByteArray bytes;
    bytes.reserve(kPrefixLength);
    bytes.append(kHeader, kHeaderLength);
    bytes.append(char((quint16(version) >> 8) & 0xFF));
    bytes.append(char(quint16(version) & 0xFF));
    bytes.append(char(kFlagEnciphered));
    return bytes;
}

// payload is taken by value because it is enciphered in place. It is always enciphered with the
// generated key, so the flag byte in the prefix must say enciphered.
bool writePayload(QIODevice *device, const QByteArray &prefix, QByteArray payload, QString *error) {
    if (!device || !device->isWritable()) {
        if (error)
            *error = QStringLiteral("The file is not open for writing.");
        return false;
    }
    Encrypt(payload, GenerateKey());
    // The prefix, then the payload as it lies: a pool's payload is megabytes.
    if (device->write(prefix) != prefix.size() || device->write(payload) != payload.size()) {
        if (error)
            *error = device->errorString();
        return false;
    }
    return true;
}

// The key of the check line and its TAB, the same form as any key/value line of the text.
QByteArray checkLinePrefix() {
    return QByteArray(kCheckKey) + '\t';
}

// QByteArray::number gives lower-case digits, and the padding makes the width eight, so a CRC of
// 0x1a gives "0000001a", the form findCheckLine accepts.
QByteArray hex8(quint32 value) {
    return QByteArray::number(value, 16).rightJustified(8, '0');
}

// The check line at the end of a deciphered payload.
struct CheckLine {
    bool present = false; // the last line is a check line (whether or not it holds)
    bool holds = false;   // and the bytes before it are whole
    qsizetype textLength = 0;
};

// Looks only at the last CR-ended line. If the payload does not end in CR, or its last line has
// another key, present stays false and the caller decides by version.
CheckLine findCheckLine(const QByteArray &prefix, const QByteArray &payload) {
    CheckLine line;
    if (!payload.endsWith('\r'))
        return line;
    const qsizetype end = payload.size() - 1;
    // The line starts after the previous CR, or at 0 when there is none. A payload that is a lone
    // CR gives an empty line.
    const qsizetype start = end == 0 ? 0 : payload.lastIndexOf('\r', end - 1) + 1;
    const QByteArrayView text = QByteArrayView(payload).sliced(start, end - start);
    const QByteArray key = checkLinePrefix();
    if (!text.startsWith(key))
        return line;
    line.present = true;
    // "<length> <crc>": decimal digits, one blank, eight lower-case hex digits.
    const QByteArrayView value = text.sliced(key.size());
    const qsizetype blank = value.indexOf(' ');
    // The blank must follow 1 to 12 digits and be followed by exactly eight characters. Otherwise
    // the line counts as present but not holding.
    if (blank <= 0 || blank > 12 || value.size() - blank - 1 != 8)
        return line;
    const QByteArrayView digits = value.first(blank);
    const QByteArrayView crc = value.sliced(blank + 1);
    for (char c : digits)
        if (c < '0' || c > '9')
            return line;
    for (char c : crc)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return line;
    const qsizetype length = digits.toLongLong();
    // The text ends where the check line starts, or one CR before it when
    // the text had no CR of its own at its end.
    if (length != start && !(length == start - 1 && payload.at(length) == '\r'))
        return line;
    // The CRC continues from the prefix's CRC. A changed header, version or flag breaks the check
    // as surely as a changed text byte.
    const quint32 expected = crc32(QByteArrayView(payload).first(length), crc32(prefix));
    line.holds = hex8(expected) == crc;
    line.textLength = length;
    return line;
}

bool startsWithPrefix(const QByteArray &bytes) {
    static const QByteArray prefix = QByteArrayLiteral("tallyhouse ");
    // Only the first 11 bytes are compared, without regard to case. Any four characters after them
    // pass here, and the length is checked by the caller.
    return bytes.size() >= prefix.size() && bytes.left(prefix.size()).toLower() == prefix;
}
} // namespace

const KeySettings &keySettings() {
    return current();
}

void setKeySettings(const KeySettings &settings) {
    current() = settings;
}

// Worked with the defaults (a 26-byte seed): 16 digest bytes grow by 16 per piece to 80. The slice
// starts at 26 % 11 + 5 = 9 and is 26 + 17 = 43 bytes long, so it always lies inside the 80.
QByteArray GenerateKey() {
    const KeySettings &s = current();
    const QByteArray &seed = s.seedPhrase;
    QByteArray digests = md5(seed + seed.left(2));
    const QByteArray pieces[] = {
        decimal(seed.size() * s.lengthFactor + s.lengthOffset),
        seed.mid(s.innerStart, 4),
        seed,
        seed.right(6),
    };
    for (const QByteArray &piece : pieces)
        digests += md5(digests + piece);
    // qMax keeps a zero modulus from dividing by zero.
    const qsizetype start = seed.size() % qMax(1, s.sliceModulus) + s.sliceOffset;
    return digests.mid(start, seed.size() + s.sliceExtra);
}

// The generated 43-byte key text is under 64, so it always takes the derived path below and the
// cipher key is 64 bytes long.
QByteArray EncryptionKey(const QByteArray &keyText) {
    if (keyText.size() >= 64)
        return keyText;
    const KeySettings &s = current();
    const qsizetype length = keyText.size();
    QByteArray text = keyText;
    // The numbers below use the length before padding. With 43 bytes (under the limit of 48) the
    // pad word is appended, then 43 * 3 + 7 = 136 and 43 * 5 + 1 = 216 are hashed in as decimal
    // text.
    if (length < s.shortLimit)
        text += s.padWord;
    QByteArray first = md5(text + decimal(length * s.firstFactor + s.firstOffset));
    first += md5(text + s.firstPiece);
    // Two digests of the padded text, then two digests of those first 32 bytes, give four 16-byte
    // MD5 digests, 64 bytes.
    QByteArray key = first;
    key += md5(first + decimal(length * s.secondFactor + s.secondOffset));
    key += md5(first + s.secondPiece);
    return key;
}

void Encrypt(QByteArray &buffer, const QByteArray &keyText) {
    cipher(buffer, keyText, true);
}

void Decrypt(QByteArray &buffer, const QByteArray &keyText) {
    cipher(buffer, keyText, false);
}

QString fileMissingMessage() {
    return QStringLiteral("File does not exist");
}

QString fileUnreadableMessage() {
    return QStringLiteral("File could not opened\n\nFile may be corrupted or is not the right format.");
}

QString fileNotCreatedMessage(bool diskFull) {
    if (diskFull)
        return QStringLiteral("File could not be created.\n\nThe disk is full. Make room on it, or choose "
                              "File --> Save As and select a folder on another disk.");
    return QStringLiteral("File could not be created.\n\nChoose File --> Save As and select a folder which "
                          "has read/write permissions.");
}

QString fileDamagedExplanation() {
    return QStringLiteral("The file has been cut short or changed since it was saved: its contents do not "
                          "match the check saved with them. It was not opened, and it has not been changed.");
}

QString fileNotPlainExplanation() {
    return QStringLiteral("It is not a plain file but a folder, a device or a pipe. It was not opened.");
}

QString fileTooLargeExplanation() {
    return QStringLiteral("The file is larger than %1 MB, far more than any pool holds. It was not opened.")
        .arg(StoreLimits::kMaxFileBytes / (1024 * 1024));
}

// The ~ on entry and on exit lets a call continue from an earlier result, which is how the prefix
// and the text are covered in two calls.
quint32 crc32(QByteArrayView data, quint32 crc) {
    static const auto table = [] {
        std::array<std::array<quint32, 256>, 4> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[0][i] = c;
        }
        // Each further table advances an entry by one more byte, so four lookups consume four
        // bytes at once.
        for (quint32 i = 0; i < 256; ++i)
            for (int s = 1; s < 4; ++s)
                t[s][i] = (t[s - 1][i] >> 8) ^ t[0][t[s - 1][i] & 0xFF];
        return t;
    }();
    crc = ~crc;
    const auto *p = reinterpret_cast<const quint8 *>(data.data());
    qsizetype n = data.size();
    // Four bytes a step (slicing by four), then the rest one by one.
    while (n >= 4) {
        // The four bytes are assembled low byte first, so the result does not depend on the host's
        // byte order.
        crc ^= quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
        crc = table[3][crc & 0xFF] ^ table[2][(crc >> 8) & 0xFF] ^ table[1][(crc >> 16) & 0xFF] ^
              table[0][crc >> 24];
        p += 4;
        n -= 4;
    }
    while (n-- > 0)
        crc = table[0][(crc ^ *p++) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// length and the CRC count the UTF-8 bytes of the text before any CR is added, not its characters.
// This is the length findCheckLine compares with the check line's position.
bool WriteCheckedContainer(QIODevice *device, const QString &text, QString *error) {
    const QByteArray prefix = containerPrefix(kCheckedVersion);
    QByteArray payload = text.toUtf8();
    const qsizetype length = payload.size();
    const quint32 crc = crc32(payload, crc32(prefix));
    // An empty text gets no CR, so the check line starts at 0 and its length 0 equals its start.
    if (length > 0 && !payload.endsWith('\r'))
        payload.append('\r'); // the check line starts a line of its own
    payload.append(checkLinePrefix());
    payload.append(QByteArray::number(qlonglong(length)));
    payload.append(' ');
    payload.append(hex8(crc));
    payload.append('\r');
    return writePayload(device, prefix, std::move(payload), error);
}

bool WriteContainer(QIODevice *device, const QString &text, QString *error) {
    return writePayload(device, containerPrefix(kVersion), text.toUtf8(), error);
}

// The lambdas fill result and return a copy, so each early return carries the status set by its
// lambda.
ReadResult ReadContainerBytes(const QByteArray &bytes) {
    ReadResult result;
    auto damaged = [&result](const QString &explanation = QString()) {
        result.status = ReadResult::Status::Unreadable;
        result.message = fileUnreadableMessage();
        result.explanation = explanation;
        result.text.clear();
        return result;
    };
    auto plain = [&result, &bytes]() {
        result.status = ReadResult::Status::NotAContainer;
        result.text = QString::fromUtf8(bytes);
        return result;
    };

    // Text without the header, such as a plain key/value file, is passed through whole as plain
    // text.
    if (!startsWithPrefix(bytes))
        return plain();
    if (bytes.size() < kPrefixLength)
        return damaged(); // the header of a container, cut short
    // Bytes 15 and 16 are the version, high byte first, as containerPrefix writes it.
    const qint16 version = qint16((quint16(quint8(bytes.at(15))) << 8) | quint16(quint8(bytes.at(16))));
    if (version < kVersion)
        return plain();

    QByteArray payload = bytes.mid(kPrefixLength);
    // Any other flag value leaves the payload as it is, as text that was never enciphered.
    if (quint8(bytes.at(17)) == kFlagEnciphered)
        Decrypt(payload, GenerateKey());
    // A check line, wherever the version says it must be or not, must hold:
    // it covers the header, the version and the flag too.
    const CheckLine check = findCheckLine(bytes.left(kPrefixLength), payload);
    if (check.present && !check.holds)
        return damaged(fileDamagedExplanation());
    // Only version 257 requires the line. Version 256, or any other accepted version, may lack it
    // and is then read unchecked.
    if (!check.present && version == kCheckedVersion)
        return damaged(fileDamagedExplanation()); // cut short, or the check line itself changed
    // Stateless decoding makes hasError report any invalid sequence in this one call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(check.present ? QByteArrayView(payload).first(check.textLength)
                                             : QByteArrayView(payload));
    if (utf8.hasError())
        return damaged(); // deciphered bytes that are no text: a damaged or foreign file
    result.status = ReadResult::Status::Text;
    result.text = std::move(text);
    result.checked = check.present;
    return result;
}

bool textEndIsWhole(const ReadResult &read, const QString &text, QString *problem) {
    // Only an unchecked container whose non-empty text lacks a final CR fails. Every other result
    // passes untouched.
    if (read.status != ReadResult::Status::Text || read.checked || text.isEmpty() || text.endsWith(u'\r'))
        return true;
    if (problem)
        *problem = QStringLiteral("Its last line has no line end.");
    return false;
}

// refused keeps the default status Unreadable. Its explanation is empty when the device cannot be
// read and names the size limit afterwards.
ReadResult ReadContainer(QIODevice *device) {
    ReadResult refused;
    refused.message = fileUnreadableMessage();
    if (!device || !device->isReadable())
        return refused;
    refused.explanation = fileTooLargeExplanation();
    // A device with a known size is refused before anything is read. Otherwise it is read whole in
    // one call.
    if (!device->isSequential()) {
        if (device->size() > StoreLimits::kMaxFileBytes)
            return refused;
        return ReadContainerBytes(device->readAll());
    }
    // A device whose size is not known (a pipe, /dev/zero) may never end:
    // read it in slices up to the limit, straight into the buffer.
    constexpr qint64 kSlice = 4 * 1024 * 1024;
    QByteArray bytes;
    qint64 size = 0;
    while (true) {
        // The buffer grows by 4 MiB ahead of each read. Its unused tail is cut off after the loop,
        // so memory stays within the limit plus one slice.
        bytes.resize(size + kSlice);
        const qint64 n = device->read(bytes.data() + size, kSlice);
        // End of data and a read error both stop the loop. Whatever arrived before is then parsed
        // as is.
        if (n <= 0)
            break;
        size += n;
        if (size > StoreLimits::kMaxFileBytes)
            return refused;
    }
    bytes.resize(size);
    return ReadContainerBytes(bytes);
}

// An empty path returns false without showing anything.
bool EncryptFile(const QString &text, const QString &path, Prompter &prompter) {
    if (path.isEmpty())
        return false;
    const AtomicFile::Result written = WriteContainerFile(text, path);
    if (!written.ok())
        ShowNotCreated(written, path, prompter);
    return written.ok();
}

AtomicFile::Result WriteContainerFile(const QString &text, const QString &path) {
    return AtomicFile::write(path, [&text](QIODevice *device, QString *error) {
        return WriteCheckedContainer(device, text, error);
    });
}

// The disk-full cause picks the message. The explanation is the result's own description of the
// failure at path.
void ShowNotCreated(const AtomicFile::Result &written, const QString &path, Prompter &prompter) {
    PromptRequest r;
    r.message = fileNotCreatedMessage(written.cause == AtomicFile::Cause::DiskFull);
    r.explanation = written.message(path);
    prompter.ask(r);
}

ReadResult ReadFile(const QString &path) {
    ReadResult result;
    QFile file(path);
    // An empty path is reported as missing, like a file that does not exist.
    if (path.isEmpty() || !file.exists()) {
        result.status = ReadResult::Status::Missing;
        result.message = fileMissingMessage();
    } else if (!QFileInfo(path).isFile()) {
        // A folder, a device or a pipe is no pool file (/dev/zero would never end).
        result.message = fileUnreadableMessage();
        result.explanation = fileNotPlainExplanation();
    } else if (!file.open(QIODevice::ReadOnly)) {
        result.message = fileUnreadableMessage();
    } else {
        result = ReadContainer(&file);
    }
    return result;
}

ReadResult DecryptFile(const QString &path, Prompter &prompter) {
    ReadResult result = ReadFile(path);
    // Only these two outcomes are shown. Text and plain-text results return silently for the
    // caller to use.
    if (result.status == ReadResult::Status::Missing || result.status == ReadResult::Status::Unreadable) {
        PromptRequest r;
        r.message = result.message;
        r.explanation = result.explanation;
        prompter.ask(r);
    }
    return result;
}

} // namespace ThCrypt
