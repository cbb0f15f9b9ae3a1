// Web-entry e-mails as the import page reads them: a message file or a
// mailbox, split into messages, their transfer encodings and character sets
// decoded, and the bracket records read.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

#include "FuzzPool.h"
#include "core/exchange/WebEntryMail.h"
#include "core/exchange/WebEntryText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static QTemporaryDir folder(FuzzPool::scratchTemplate());
    static const QString path = folder.filePath(QStringLiteral("message.eml"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            __builtin_trap();
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    WebEntryText::Reader reader(FuzzPool::kTeams, FuzzPool::kGames);
    WebEntryMail::importMailFile(path, reader);
    for (const EntryClass &e : reader.staged().entries)
        FuzzPool::checkEntry(e);
    return 0;
}
