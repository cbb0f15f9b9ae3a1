#pragma once

#include <QByteArray>
#include <QString>

#include "core/platform/AtomicFile.h"

class Prompter;
class QIODevice;

// The pool-file container: the 15-byte header "Tallyhouse 2014", a big-endian
// 16-bit version, a flag byte (128 = enciphered) and the key/value text as
// UTF-8, enciphered with a byte-wise additive cipher. The reader accepts any
// header "Tallyhouse " + four characters and any version of 256 or more;
// another flag means the text follows unenciphered.
//
// Every container this program writes is version 257 and its text ends in a
// check line, one more key/value pair: "File Check" TAB the number of bytes
// of the text before it, a blank and the CRC-32 of the 18 bytes before the
// text and of those bytes, in eight lower-case hex digits. A file cut short
// or changed anywhere fails the check and is refused. Files of earlier
// editions (version 256, no check line) are read as before; earlier readers
// take the check line for one more setting.
namespace ThCrypt {

inline constexpr char kHeader[] = "Tallyhouse 2014";
inline constexpr int kHeaderLength = 15;
inline constexpr qint16 kVersion = 256;        // the earlier editions, without the check line
inline constexpr qint16 kCheckedVersion = 257; // written now: always with the check line
// not a setting key: the file's check line
inline constexpr char kCheckKey[] = "File Check";
inline constexpr quint8 kFlagEnciphered = 128;
inline constexpr int kPrefixLength = 18; // header, version and flag

// What the cipher key is derived from. Saved pools can only be read with the
// values they were written with, so these never change once shipped; the
// defaults are the shipped values.
struct KeySettings {
    QByteArray seedPhrase; // 26 characters
    int lengthFactor = 0;  // the seed's length times this, plus lengthOffset, as decimal text
    int lengthOffset = 0;
    int innerStart = 0;  // four characters from inside the seed start here
    int sliceOffset = 0; // the key text starts at (seed length mod sliceModulus) + sliceOffset
    int sliceModulus = 1;
    int sliceExtra = 0;  // and is seed length + sliceExtra bytes long
    int shortLimit = 0;  // key texts shorter than this are joined with padWord
    QByteArray padWord;  // nine characters
    int firstFactor = 0; // decimal numbers from the key text's length
    int firstOffset = 0;
    int secondFactor = 0;
    int secondOffset = 0;
    QByteArray firstPiece; // five characters each
    QByteArray secondPiece;

    static KeySettings defaults();
};

// The settings in use (the defaults unless set).
const KeySettings &keySettings();
void setKeySettings(const KeySettings &settings);

// The key text (binary, not printable) built from the settings.
QByteArray GenerateKey();
// The key bytes of a key text: a text of 64 bytes or more is used as it is,
// a shorter one is replaced by four MD5 digests derived from it.
QByteArray EncryptionKey(const QByteArray &keyText);
// Enciphers in place: an odd key byte is added to its data byte, an even one
// subtracted, modulo 256; the key repeats over the data.
void Encrypt(QByteArray &buffer, const QByteArray &keyText);
void Decrypt(QByteArray &buffer, const QByteArray &keyText);

// Writes the container holding text into an open device, with the check
// line (what every file is saved with).
bool WriteCheckedContainer(QIODevice *device, const QString &text, QString *error = nullptr);
// Writes the container as earlier editions did: version 256, no check line.
// Nothing saves files this way any more; it makes such files for tests and
// benchmarks.
bool WriteContainer(QIODevice *device, const QString &text, QString *error = nullptr);

// The CRC-32 (the polynomial of zip and PNG) of data, continuing from crc.
quint32 crc32(QByteArrayView data, quint32 crc = 0);

struct ReadResult {
    enum class Status {
        Text,          // a container: text holds its key/value text (may be empty)
        NotAContainer, // no accepted header or version: read the file as plain text
        Missing,       // the file does not exist
        Unreadable,    // cannot be read, damaged, or not UTF-8 text
    };
    Status status = Status::Unreadable;
    QString text;    // the key/value text for Text (without the check line); the whole file for NotAContainer
    QString message; // for Missing and Unreadable: what the user is shown
    QString explanation; // for Unreadable, when the reason is known
    // Text only: the check line was there and matched, so the text is whole.
    // Without it (an earlier edition) the reader must check what it can.
    bool checked = false;
};

// Whether the text read is whole as far as its end shows. Every writer ends
// a container's text with a line end, so a container without the check line
// whose text does not end in one was cut inside its last line. text is the
// key/value text as the store reads it (LF removed); plain text (whose last
// line may lack its end), a checked container and the empty text pass.
// False with the reason in problem.
bool textEndIsWhole(const ReadResult &read, const QString &text, QString *problem);

// Reads a container from bytes or from an open device; shows nothing. A
// device is read up to StoreLimits::kMaxFileBytes: anything longer (a huge
// file, a device that never ends) is refused.
ReadResult ReadContainerBytes(const QByteArray &bytes);
ReadResult ReadContainer(QIODevice *device);

// Saves text as a container with its check line at path through a temporary
// file that replaces the old file only when complete. On failure shows "File
// could not be created." with its explanation and returns false; the old
// file is untouched.
bool EncryptFile(const QString &text, const QString &path, Prompter &prompter);
// Its two steps, for a caller that shows the failure later: the write, which
// shows nothing, and the failure's message.
AtomicFile::Result WriteContainerFile(const QString &text, const QString &path);
void ShowNotCreated(const AtomicFile::Result &written, const QString &path, Prompter &prompter);
// Reads the container at path; shows nothing (message says why it was not read).
ReadResult ReadFile(const QString &path);
// Reads the container at path, showing "File does not exist" or "File could
// not opened" (damaged or unreadable, with the reason when known) when that
// is the outcome.
ReadResult DecryptFile(const QString &path, Prompter &prompter);

// The texts shown.
QString fileMissingMessage();
QString fileUnreadableMessage();
// Explanations of a refused file: it fails its check, it is too large, or
// it is no plain file.
QString fileDamagedExplanation();
QString fileTooLargeExplanation();
QString fileNotPlainExplanation();
// A write that failed for a full disk says so; any other cause asks for a
// folder that can be written. The request's explanation names the cause.
QString fileNotCreatedMessage(bool diskFull = false);

} // namespace ThCrypt
