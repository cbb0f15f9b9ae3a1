// The recent-items file, as the application reads it at start-up: whatever
// the reader keeps, the writer writes back and the reader reads again alike.
#include <QByteArray>
#include <QDir>
#include <cstddef>
#include <cstdint>

#include "core/app/RecentItemsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList paths = RecentItemsFile::parse(bytes);
    if (paths.size() > RecentItemsFile::kMaxItems)
        __builtin_trap();
    for (const QString &path : paths)
        if (!QDir::isAbsolutePath(path))
            __builtin_trap();
    if (RecentItemsFile::parse(RecentItemsFile::serialize(paths)) != paths)
        __builtin_trap(); // what the writer writes, the reader must read back
    return 0;
}
