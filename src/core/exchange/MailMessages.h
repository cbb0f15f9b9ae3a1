#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

#include "core/exchange/ImportControl.h"

class QIODevice;

// Saved mail read from disk a piece at a time: a single message file, or a
// mailbox (mbox: a file whose first line starts with "From ", messages one
// after another, each opened by such a line after an empty line). A file
// that does not open with such a line is one message, whatever lines it
// holds further on. A UTF-8 byte-order mark at the start of the file and
// empty lines before its first line of text belong to no message. A file is
// never read whole into memory: only the message being read is held. A
// message over kMaxMessageBytes is not held at all: it is handed on as too
// large, so that the reader can say it was skipped.
namespace MailMessages {

inline constexpr qint64 kMaxMessageBytes = qint64(16) * 1024 * 1024;

struct Message {
    QByteArray bytes;      // the whole message; empty when it is too large
    int number = 0;        // its place in the file, counted from 1
    bool tooLarge = false; // over kMaxMessageBytes
};

// Calls onMessage with each message in turn; onMessage returns false to
// stop. Reports the bytes read through control, and stops when it is
// cancelled. False, with the reason, when the device cannot be read.
bool forEachMessage(QIODevice *device, const std::function<bool(const Message &message)> &onMessage,
                    const ImportControl &control = {}, QString *error = nullptr);
// The same for a file.
bool forEachMessage(const QString &path, const std::function<bool(const Message &message)> &onMessage,
                    const ImportControl &control = {}, QString *error = nullptr);

// The mailbox file of a mail application's mailbox folder: the file "mbox"
// directly inside it, or the empty text when it has none.
QString Get_OSX_Mailbox(const QString &folder);

} // namespace MailMessages
