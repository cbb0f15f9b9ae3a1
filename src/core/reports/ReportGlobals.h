#pragma once

#include <QString>

class FileClass;

// The built-in templates: the ten template names stored in a pool, with the
// resource file each defaults to, and three alias names whose default a pool
// setting picks.
namespace ReportGlobals {

// The built-in default of a template name (any letter case); empty for a
// name that is none of the thirteen. The alias names "BracketTemplate.htm",
// "BracketJavaTemplate.htm" and "WebEntryTemplate.htm" read their setting
// from the store.
QString GetTemplate(const QString &templateName, const FileClass &file);
// The ten names a pool stores templates under.
QStringList storedTemplateNames();
// The text of a template file of the same name that the previous edition
// left in "Tallyhouse 2013" of the application data folder; empty when there
// is none.
QString ConvertTemplate(const QString &templateName);

} // namespace ReportGlobals
