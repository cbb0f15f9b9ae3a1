#pragma once

#include <QString>

#include <functional>

class QIODevice;

namespace ExportFile {

// Writes a file through a temporary file that replaces the old one only when
// write succeeded whole; false with the reason, the old file kept.
bool save(const QString &path, const std::function<bool(QIODevice *device, QString *error)> &write,
          QString *error = nullptr);

} // namespace ExportFile
