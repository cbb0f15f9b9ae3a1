#pragma once

#include <QString>

#include "core/platform/AtomicFile.h"

namespace ExportFile {

// Writes an export through AtomicFile: the old file is replaced only when
// write succeeded whole; false with the message naming the file and the cause
// (a full disk, no permission, a missing folder), the old file kept.
bool save(const QString &path, const AtomicFile::Writer &write, QString *error = nullptr);

} // namespace ExportFile
