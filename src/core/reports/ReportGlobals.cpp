/*
 * Resolves template names to the built-in template texts and reads templates left by the previous
 * edition. GetTemplate matches a name, ignoring letter case, first against the stored names and
 * returns the text of the mapped resource. It then tries the alias names, which read a boolean
 * pool setting to choose a stored name and resolve that; any other name gives an empty string.
 * ConvertTemplate reads a file of that name from a sibling application data folder.
 */
#include "core/reports/ReportGlobals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include "core/model/PoolSettings.h"
#include "core/platform/AppPaths.h"
#include "core/resources/ResourceText.h"
#include "core/store/FileClass.h"

namespace ReportGlobals {

namespace {
struct Stored {
    const char *name;
    const char *resource;
};
// Stored name, then resource file: most pairs match, but MasterStyles.css reads MasterStyles1.css,
// BracketStyles.css reads BracketStyles1.css and the no-submit form reads its Vert_no_submit
// resource.
const Stored kStored[] = {
    {"MasterStyles.css", "MasterStyles1.css"},
    {"BracketStyles.css", "BracketStyles1.css"},
    {"ReportTemplate.htm", "ReportTemplate.htm"},
    {"BracketTemplate_horz.htm", "BracketTemplate_horz.htm"},
    {"BracketTemplate_vert.htm", "BracketTemplate_vert.htm"},
    {"BracketJavaTemplate_horz.htm", "BracketJavaTemplate_horz.htm"},
    {"BracketJavaTemplate_vert.htm", "BracketJavaTemplate_vert.htm"},
    {"TH_WebEntryForm_Template_2014_Horz.html", "TH_WebEntryForm_Template_2014_Horz.html"},
    {"TH_WebEntryForm_Template_2014_Vert.html", "TH_WebEntryForm_Template_2014_Vert.html"},
    {"TH_WebEntryForm_Template_2014_No_Submit.html", "TH_WebEntryForm_Template_2014_Vert_no_submit.html"},
};

struct Alias {
    const char *name;
    const char *setting;
    const char *whenSet;
    const char *whenNotSet;
};
// Every alias target is a name in kStored, so the recursive call ends in the first loop.
const Alias kAliases[] = {
    {"BracketTemplate.htm", PoolSettings::useHorizontalBrackets.key, "BracketTemplate_horz.htm",
     "BracketTemplate_vert.htm"},
    {"BracketJavaTemplate.htm", PoolSettings::useHorizontalBrackets.key, "BracketJavaTemplate_horz.htm",
     "BracketJavaTemplate_vert.htm"},
    {"WebEntryTemplate.htm", PoolSettings::webEntryFormTemplateHorizontal.key,
     "TH_WebEntryForm_Template_2014_Horz.html", "TH_WebEntryForm_Template_2014_Vert.html"},
};

bool sameName(const QString &a, const char *b) {
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}
} // namespace

QString GetTemplate(const QString &templateName, const FileClass &file) {
    for (const Stored &s : kStored) {
        if (sameName(templateName, s.name))
            return Resources::text(QLatin1String(s.resource));
    }
    for (const Alias &a : kAliases) {
        if (sameName(templateName, a.name)) {
            // A setting absent from the store counts as false and picks the vertical template.
            const bool set = file.GetBoolean(QLatin1String(a.setting), false);
            return GetTemplate(QLatin1String(set ? a.whenSet : a.whenNotSet), file);
        }
    }
    return QString();
}

QStringList storedTemplateNames() {
    QStringList names;
    for (const Stored &s : kStored)
        names << QLatin1String(s.name);
    return names;
}

QString ConvertTemplate(const QString &templateName) {
    const QString folder = AppPaths::applicationDataSibling(QStringLiteral("Tallyhouse 2013"));
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return QString();
    // Only a file directly inside the folder.
    if (templateName.isEmpty() || templateName.contains(QLatin1Char('/')) ||
        templateName == QLatin1String("..") || templateName == QLatin1String("."))
        return QString();
    QFile file(QDir(folder).filePath(templateName));
    // A missing name, a directory or a file that cannot be opened all give an empty string; the
    // content is read as UTF-8.
    if (!QFileInfo(file.fileName()).isFile() || !file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

} // namespace ReportGlobals
