// A program linked against tallyhouse_core alone, without Qt Gui or Qt Widgets:
// it makes a pool from a shipped team list, fills in The Results and a bracket,
// rescores, saves, reopens and checks the score. If any core file needed a
// widget or a GUI module, this program would not link.
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTextStream>

#include "core/platform/Prompter.h"
#include "core/pool/PoolDocument.h"
#include "core/resources/ResourceText.h"

namespace {

// Answers every question with its default button and remembers the last text.
class QuietPrompter : public Prompter {
public:
    int ask(const PromptRequest &request) override {
        last = request.message;
        return kAction;
    }
    QString last;
};

int fail(const QString &what) {
    QTextStream(stderr) << "core alone: " << what << Qt::endl;
    return 1;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QuietPrompter prompter;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("alone.thl"));

    PoolDocument doc(prompter);
    doc.OpenNewFile(Resources::text(QStringLiteral("Teams_2014_Men.tms")));
    if (doc.teams().size() < 65) {
        return fail(QStringLiteral("the shipped team list did not load: ") + prompter.last);
    }
    const int entry = doc.AddEntry(QStringLiteral("Alone"));
    doc.SetPick(0, 1, 1);
    doc.SetPick(entry, 1, 1);
    doc.rescore();
    const double score = doc.entries().at(entry).score;
    if (!doc.entries().at(entry).correctPicks.value(1)) {
        return fail(QStringLiteral("a correct first-round pick was not marked correct"));
    }
    if (doc.SaveFile(path, {}) != PoolDocument::SaveStatus::Saved) {
        return fail(QStringLiteral("the pool could not be saved: ") + doc.message());
    }

    PoolDocument reopened(prompter);
    const PoolDocument::OpenResult opened = reopened.OpenFileData(path);
    if (!opened.opened()) {
        return fail(QStringLiteral("the saved pool did not reopen: ") + opened.message);
    }
    // Opening leaves the pool scored.
    if (reopened.entries().size() != 2 || reopened.entries().at(1).score != score) {
        return fail(QStringLiteral("the reopened pool scores differently"));
    }
    QTextStream(stdout) << "core alone: scored " << score << " and reopened" << Qt::endl;
    return 0;
}
