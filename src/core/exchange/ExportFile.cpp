#include "core/exchange/ExportFile.h"

#include <QSaveFile>

namespace ExportFile {

bool save(const QString &path, const std::function<bool(QIODevice *device, QString *error)> &write,
          QString *error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (!write(&file, error)) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace ExportFile
