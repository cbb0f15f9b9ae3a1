// A whole pool file opened the way the main window opens it, then scored:
// the document's checks on what the store holds, the entries and teams it
// loads, eliminations, teams left and every entry's score.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

#include "core/mainwindow/PoolDocument.h"
#include "core/platform/Prompter.h"

namespace {
// Every message box answered with its default button, as a user would.
class SilentPrompter : public Prompter {
public:
    int ask(const PromptRequest &) override { return kAction; }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // In memory where the machine offers it: the writes then cost no disk syncs.
    static QTemporaryDir folder(QDir(QStringLiteral("/dev/shm")).exists()
                                    ? QStringLiteral("/dev/shm/fuzz-XXXXXX")
                                    : QDir::tempPath() + QStringLiteral("/fuzz-XXXXXX"));
    static const QString path = folder.filePath(QStringLiteral("fuzz.thl"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            __builtin_trap();
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    SilentPrompter prompter;
    PoolDocument doc(prompter);
    if (doc.OpenFileData(path) != PoolDocument::OpenStatus::Opened)
        return 0;
    doc.SetEliminatedForTeams();
    doc.Teams_Left = doc.UpdateTeamsLeft();
    doc.CalculateAllScores();
    return 0;
}
