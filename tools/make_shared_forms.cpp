// Writes the shared web entry forms that the Simple method's link opens on our
// server: one per team list of the folder given, under the name the list gives
// on its entry form line, and for a list with the First Four its "_ff.php" twin.
// Each is the form "Create PHP Files" writes for a new pool of that list.
//
//     th_make_shared_forms server/TournamentTeams
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include "core/platform/AtomicFile.h"
#include "core/platform/Prompter.h"
#include "core/pool/PoolDocument.h"
#include "core/store/FileClass.h"
#include "core/webform/WebEntryForm.h"
#include "core/webform/WebFormFiles.h"

namespace {

class QuietPrompter : public Prompter {
public:
    int ask(const PromptRequest &request) override {
        last = request.message;
        return kAction;
    }
    QString last;
};

int fail(const QString &what) {
    QTextStream(stderr) << "th_make_shared_forms: " << what << Qt::endl;
    return 1;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return fail(QStringLiteral("usage: th_make_shared_forms <folder of the team lists>"));
    const QDir teams(QString::fromLocal8Bit(argv[1]));
    const QDir out(teams.filePath(QStringLiteral("WebFormFiles")));
    if (!out.exists())
        return fail(out.path() + QStringLiteral(" does not exist"));
    const QStringList lists = teams.entryList({QStringLiteral("Teams_*.tms")}, QDir::Files, QDir::Name);
    for (const QString &name : lists) {
        QFile file(teams.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            return fail(name + QStringLiteral(" cannot be read"));
        QuietPrompter prompter;
        PoolDocument doc(prompter);
        doc.OpenNewFile(QString::fromUtf8(file.readAll()));
        if (doc.teams().size() < 65)
            return fail(name + QStringLiteral(" did not load: ") + prompter.last);
        const QStringList names = WebFormFiles::sharedFormNames(
            doc.store().GetString(QStringLiteral("Web Entry Form Shared URL"), QString()));
        if (names.isEmpty())
            return fail(name + QStringLiteral(" names no shared form"));
        WebEntryForm form;
        form.Initialize(doc);
        WebEntryForm shared = WebFormFiles::sharedConfiguration(form);
        const bool firstFour = form.FirstFourGameFlag();
        const QString target = out.filePath(names.at(firstFour ? 1 : 0));
        const AtomicFile::Result written =
            AtomicFile::write(target, WebFormFiles::sharedFormPage(doc, shared, firstFour));
        if (!written.ok())
            return fail(written.message(target));
        QTextStream(stdout) << name << " -> " << QFileInfo(target).fileName() << Qt::endl;
    }
    return 0;
}
