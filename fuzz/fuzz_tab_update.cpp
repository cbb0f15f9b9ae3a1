// Entries updated from tab-delimited text by column names: the header map,
// the ID match and every known column applied to a small pool.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "FuzzPool.h"
#include "core/exchange/EntryTabText.h"
#include "core/exchange/ImportedText.h"
#include "core/exchange/TabUpdate.h"
#include "core/store/FileClass.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString text =
        ImportedText::decode(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    static const FileClass store;
    static const QStringList names = EntryTabText::headerNames(store, FuzzPool::kGames);
    static const QList<TeamClass> teams = FuzzPool::teams();
    static const QList<EntryClass> entries = FuzzPool::entries(4);
    const TabUpdate::Staged updated =
        TabUpdate::UpdateBracketInfoFromTextFile(text, u'\t', names, FuzzPool::kGames, entries, teams);
    if (updated.fields > 78)
        __builtin_trap();
    for (const auto &[index, entry] : updated.changed) {
        if (index < 0 || index >= entries.size())
            __builtin_trap();
        FuzzPool::checkEntry(entry);
    }
    return 0;
}
