/*
 * Holds the program-wide system preferences store and small helpers around it: prompts through a
 * Prompter, text extraction between markup tags, web-safe names, and the remembered open/save
 * folder. SystemPrefs returns one shared FileClass, which OpenSystemPrefs opens in the application
 * data folder. DefaultFileDirectory and DefaultFileDirectorySet read and write that same object.
 */
#include "core/store/TallyhouseGlobals.h"

#include <QDir>
#include <QFileInfo>

#include "core/platform/AppPaths.h"
#include "core/platform/Prompter.h"
#include "core/store/FileClass.h"

namespace TallyhouseGlobals {

FileClass &SystemPrefs() {
    // A function-local static, created on the first call and shared by every caller.
    static FileClass prefs;
    return prefs;
}

bool OpenSystemPrefs(QString *error) {
    const QString folder = AppPaths::applicationDataFolder(true);
    // An empty folder path is taken to mean that the folder could not be created.
    if (folder.isEmpty()) {
        if (error)
            *error = QStringLiteral("The folder \"%1\" could not be created.")
                         .arg(QString::fromLatin1(AppPaths::kAppFolderName));
        return false;
    }
    return SystemPrefs().OpenFile(QDir(folder).filePath(QString::fromLatin1(kSystemPrefsFileName)), error);
}

int MsgBoxTh(Prompter &prompter, const QString &message, int code, const QString &explanation) {
    const int answer = prompter.ask(PromptRequest::fromCode(message, code, explanation));
    // Any answer other than the action or alternate choice is reported as cancel.
    return answer == Prompter::kAction || answer == Prompter::kAlternate ? answer : Prompter::kCancel;
}

void MsgBoxTh(Prompter &prompter, const QString &message, const QString &explanation) {
    PromptRequest r;
    r.message = message;
    r.explanation = explanation;
    prompter.ask(r);
}

QString GetTagValue(const QString &source, const QString &tag, int occurrence) {
    const QString open = QLatin1Char('<') + tag + QLatin1Char('>');
    const QString close = QLatin1String("</") + tag + QLatin1Char('>');
    QString working = source;
    // For a later occurrence, the source is cut at each closing tag. With "<a>1</a><a>2</a>" and
    // occurrence 2, the pieces are "<a>1", "<a>2" and "", so the working text is "<a>2</a>" and
    // the result is "2"; occurrence 4 exceeds the three pieces and gives the empty text.
    if (occurrence > 1) {
        const QStringList pieces = source.split(close);
        if (occurrence > pieces.size())
            return {};
        working = pieces.at(occurrence - 1) + close;
    }
    const qsizetype start = working.indexOf(open);
    if (start < 0)
        return {};
    const qsizetype from = start + open.size();
    const qsizetype end = working.indexOf(close, from);
    // Without a closing tag, everything after the opening tag is returned.
    return end < 0 ? working.mid(from) : working.mid(from, end - from);
}

QString GetValidWebName(const QString &name) {
    QString out;
    out.reserve(name.size());
    for (QChar c : name) {
        const char16_t u = c.unicode();
        // ASCII letters, digits and '-' are kept, '/', '(' and '_' become '_', and everything else
        // is dropped: "Net (A/B)" becomes "Net_A_B".
        if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '-')
            out.append(c);
        else if (u == '/' || u == '(' || u == '_')
            out.append(QLatin1Char('_'));
    }
    return out;
}

bool ReportsHaveChanged(const QString &version) {
    // The versions are compared as text, character by character and in any letter case: "0.9.3"
    // gives true, while "0.9.4" and "1.0" give false.
    return version.compare(QLatin1String("0.9.4"), Qt::CaseInsensitive) < 0;
}

int Set_Transparency(int choice) {
    // Choices 2, 3, 8 and 9 give 0; any other choice gives 1.
    switch (choice) {
    case 2:
    case 3:
    case 8:
    case 9:
        return 0;
    default:
        return 1;
    }
}

namespace {
// not a setting key: an application preference
const QString kOpenSaveFolderKey = QStringLiteral("Mac OpenSave Folder");
} // namespace

QString DefaultFileDirectory() {
    const QString documents = AppPaths::documentsFolder();
    const QString stored = SystemPrefs().GetFolderItem(kOpenSaveFolderKey, documents, true);
    // The stored folder is used only when it is set and still exists as a folder; otherwise the
    // documents folder is used.
    if (stored.isEmpty() || !QFileInfo(stored).isDir())
        return documents;
    return stored;
}

void DefaultFileDirectorySet(const QString &folder) {
    SystemPrefs().SetFolderItem(kOpenSaveFolderKey, folder);
}

} // namespace TallyhouseGlobals
