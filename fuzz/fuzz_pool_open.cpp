// A whole pool file opened the way the main window opens it: the container
// and its cipher, the checks on what the store holds, the conversion of
// earlier editions, the entries and teams it loads, and the scoring that
// every opened pool gets.
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

#include "FuzzPool.h"
#include "core/platform/Prompter.h"
#include "core/pool/PoolDocument.h"

namespace {
// Every message box answered with its default button, as a user would.
class SilentPrompter : public Prompter {
public:
    int ask(const PromptRequest &) override { return kAction; }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static QTemporaryDir folder(FuzzPool::scratchTemplate());
    static const QString path = folder.filePath(QStringLiteral("fuzz.thl"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            __builtin_trap();
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    static SilentPrompter prompter;
    PoolDocument doc(prompter);
    if (!doc.OpenFileData(path).opened())
        return 0;
    if (doc.entries().isEmpty() || doc.teams().size() != FuzzPool::kTeams)
        __builtin_trap(); // an opened pool holds The Results and the whole field
    return 0;
}
