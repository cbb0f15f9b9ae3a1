#pragma once

#include <QString>

#include <functional>

#include "core/exchange/ImportControl.h"

class QIODevice;

// Saved mail read from disk a piece at a time: a single message file, or a
// mailbox (mbox: messages one after another, each opened by a line that
// starts with "From " at the start of the file or after an empty line). A
// file is never read whole into memory: only the message being read is
// held, and only its first kMaxMessageBytes bytes.
namespace MailMessages {

inline constexpr qint64 kMaxMessageBytes = qint64(4) * 1024 * 1024;

// Calls onMessage with the text (UTF-8) of each message in turn, each cut to
// kMaxMessageBytes; onMessage returns false to stop. Reports the bytes read
// through control, and stops when it is cancelled. False, with the reason,
// when the device cannot be read.
bool forEachMessage(QIODevice *device, const std::function<bool(const QString &message)> &onMessage,
                    const ImportControl &control = {}, QString *error = nullptr);
// The same for a file.
bool forEachMessage(const QString &path, const std::function<bool(const QString &message)> &onMessage,
                    const ImportControl &control = {}, QString *error = nullptr);

// The mailbox file of a mail application's mailbox folder: the file "mbox"
// directly inside it, or the empty text when it has none.
QString Get_OSX_Mailbox(const QString &folder);

} // namespace MailMessages
