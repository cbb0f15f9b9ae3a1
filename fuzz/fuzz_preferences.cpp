// The application preferences file, as the shell opens it at start-up and
// writes it when a window closes: open, the values the shell reads, a write
// and a second open that must find what was written.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

#include "core/app/AppPreferences.h"
#include "core/platform/AppPaths.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // In memory where the machine offers it: the writes then cost no disk syncs.
    static QTemporaryDir root(QDir(QStringLiteral("/dev/shm")).exists()
                                  ? QStringLiteral("/dev/shm/fuzz-XXXXXX")
                                  : QDir::tempPath() + QStringLiteral("/fuzz-XXXXXX"));
    static const bool redirected = [] {
        AppPaths::setOverrideRoot(root.path());
        return !AppPaths::applicationDataFolder(true).isEmpty();
    }();
    if (!redirected)
        __builtin_trap();
    AppPreferences::reset();
    const QString path = AppPreferences::filePath();
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            __builtin_trap();
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    if (!AppPreferences::open())
        return 0;
    const QString last = AppPreferences::lastFileOpened();
    AppPreferences::defaultFileDirectory();
    AppPreferences::setValue(QStringLiteral("Fuzz"), QStringLiteral("x\ty\rz"));
    if (!AppPreferences::write())
        __builtin_trap();
    AppPreferences::reset();
    if (!AppPreferences::open() || AppPreferences::lastFileOpened() != last ||
        AppPreferences::value(QStringLiteral("Fuzz")) != QStringLiteral("x\ty\rz"))
        __builtin_trap(); // what the shell writes, it must read back
    return 0;
}
