#include "core/store/ThCrypt.h"

#include <QCryptographicHash>
#include <QFile>
#include <QStringDecoder>
#include <QVarLengthArray>

#include "core/platform/AtomicFile.h"
#include "core/platform/BackgroundTask.h"
#include "core/platform/Prompter.h"
#include "core/store/StoreLimits.h"

namespace ThCrypt {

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
        const bool add = (kb & 1) == (encipher ? 1 : 0);
        delta[i] = add ? kb : quint8(0u - kb);
    }
    auto *d = reinterpret_cast<quint8 *>(buffer.data());
    const qsizetype n = buffer.size();
    qsizetype position = 0; // in the key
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

bool startsWithPrefix(const QByteArray &bytes) {
    static const QByteArray prefix = QByteArrayLiteral("tallyhouse ");
    return bytes.size() >= prefix.size() && bytes.left(prefix.size()).toLower() == prefix;
}
} // namespace

const KeySettings &keySettings() {
    return current();
}

void setKeySettings(const KeySettings &settings) {
    current() = settings;
}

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
    const qsizetype start = seed.size() % qMax(1, s.sliceModulus) + s.sliceOffset;
    return digests.mid(start, seed.size() + s.sliceExtra);
}

QByteArray EncryptionKey(const QByteArray &keyText) {
    if (keyText.size() >= 64)
        return keyText;
    const KeySettings &s = current();
    const qsizetype length = keyText.size();
    QByteArray text = keyText;
    if (length < s.shortLimit)
        text += s.padWord;
    QByteArray first = md5(text + decimal(length * s.firstFactor + s.firstOffset));
    first += md5(text + s.firstPiece);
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

bool WriteContainer(QIODevice *device, const QString &text, QString *error) {
    if (!device || !device->isWritable()) {
        if (error)
            *error = QStringLiteral("The file is not open for writing.");
        return false;
    }
    QByteArray payload = text.toUtf8();
    Encrypt(payload, GenerateKey());
    QByteArray bytes;
    bytes.reserve(kPrefixLength + payload.size());
    bytes.append(kHeader, kHeaderLength);
    bytes.append(char((quint16(kVersion) >> 8) & 0xFF));
    bytes.append(char(quint16(kVersion) & 0xFF));
    bytes.append(char(kFlagEnciphered));
    bytes.append(payload);
    if (device->write(bytes) != bytes.size()) {
        if (error)
            *error = device->errorString();
        return false;
    }
    return true;
}

ReadResult ReadContainerBytes(const QByteArray &bytes) {
    ReadResult result;
    auto damaged = [&result]() {
        result.status = ReadResult::Status::Unreadable;
        result.message = fileUnreadableMessage();
        result.text.clear();
        return result;
    };
    auto plain = [&result, &bytes]() {
        result.status = ReadResult::Status::NotAContainer;
        result.text = QString::fromUtf8(bytes);
        return result;
    };

    if (!startsWithPrefix(bytes))
        return plain();
    if (bytes.size() < kPrefixLength)
        return damaged(); // the header of a container, cut short
    const qint16 version = qint16((quint16(quint8(bytes.at(15))) << 8) | quint16(quint8(bytes.at(16))));
    if (version < kVersion)
        return plain();

    QByteArray payload = bytes.mid(kPrefixLength);
    if (quint8(bytes.at(17)) == kFlagEnciphered)
        Decrypt(payload, GenerateKey());
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(payload);
    if (utf8.hasError())
        return damaged(); // deciphered bytes that are no text: a damaged or foreign file
    result.status = ReadResult::Status::Text;
    result.text = std::move(text);
    return result;
}

ReadResult ReadContainer(QIODevice *device) {
    if (!device || !device->isReadable()) {
        ReadResult r;
        r.message = fileUnreadableMessage();
        return r;
    }
    if (device->size() > StoreLimits::kMaxFileBytes) {
        ReadResult r;
        r.message = fileUnreadableMessage();
        return r;
    }
    return ReadContainerBytes(device->readAll());
}

bool EncryptFile(const QString &text, const QString &path, Prompter &prompter) {
    if (path.isEmpty())
        return false;
    const AtomicFile::Result written = AtomicFile::write(
        path, [&text](QIODevice *device, QString *error) { return WriteContainer(device, text, error); });
    if (!written.ok()) {
        PromptRequest r;
        r.message = fileNotCreatedMessage(written.cause == AtomicFile::Cause::DiskFull);
        r.explanation = written.message(path);
        prompter.ask(r);
    }
    return written.ok();
}

ReadResult ReadFile(const QString &path) {
    ReadResult result;
    QFile file(path);
    if (path.isEmpty() || !file.exists()) {
        result.status = ReadResult::Status::Missing;
        result.message = fileMissingMessage();
    } else if (!file.open(QIODevice::ReadOnly)) {
        result.message = fileUnreadableMessage();
    } else {
        result = ReadContainer(&file);
    }
    return result;
}

ReadResult DecryptFile(const QString &path, Prompter &prompter) {
    ReadResult result = ReadFile(path);
    if (result.status == ReadResult::Status::Missing || result.status == ReadResult::Status::Unreadable) {
        PromptRequest r;
        r.message = result.message;
        prompter.ask(r);
    }
    return result;
}

} // namespace ThCrypt
