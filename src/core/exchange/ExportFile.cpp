/*
 * Turns AtomicFile's result into a bool, plus a message naming the path when it fails.
 */
#include "core/exchange/ExportFile.h"

namespace ExportFile {

bool save(const QString &path, const AtomicFile::Writer &write, QString *error) {
    const AtomicFile::Result result = AtomicFile::write(path, write);
    if (!result.ok() && error)
        *error = result.message(path);
    return result.ok();
}

} // namespace ExportFile
