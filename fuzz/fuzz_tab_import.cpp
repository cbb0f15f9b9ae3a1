// Whole brackets imported from tab-delimited text: the header check, the
// fields of each line and the picks, for the pool's own header and a stray one.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "FuzzPool.h"
#include "core/exchange/EntryTabText.h"
#include "core/exchange/ImportedText.h"
#include "core/exchange/TabImport.h"
#include "core/store/FileClass.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString text =
        ImportedText::decode(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    static const FileClass store;
    static const QString header = EntryTabText::CreateImportExportHeader(store, FuzzPool::kGames);
    for (const QChar delimiter : {u'\t', u','}) {
        const TabImport::Staged staged = TabImport::ImportBracketsFromTextFile(
            text, delimiter, header, FuzzPool::kGames, FuzzPool::kTeams);
        for (const EntryClass &e : staged.entries)
            FuzzPool::checkEntry(e);
    }
    return 0;
}
