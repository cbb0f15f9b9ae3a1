// Web-entry bracket text as pasted or read from a database row: the records,
// their labelled fields and the picks.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "FuzzPool.h"
#include "core/exchange/ImportedText.h"
#include "core/exchange/WebEntryText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString text =
        ImportedText::decode(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!WebEntryText::Valid_Pool_File(text))
        return 0;
    WebEntryText::Reader reader(FuzzPool::kTeams, FuzzPool::kGames);
    reader.Import_Java_File(text);
    for (const EntryClass &e : reader.staged().entries)
        FuzzPool::checkEntry(e);
    return 0;
}
