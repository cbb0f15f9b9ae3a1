#pragma once

#include <QString>
#include <QStringList>

// The text files that ship inside the application (page templates, scripts,
// style sheets, default preferences, tips, help texts and team lists). They are
// embedded with the Qt resource system under ":/Resources/<file name>".
//
// Each file is read at the first call of its accessor and kept for the run: a
// later call returns the kept text without touching the file. A file that is
// missing or empty is reported on the warning channel and reads as the empty
// text; the resource tests make sure no shipped file is missing or empty.
namespace Resources {

// The folder the resource files are looked up in (":/Resources").
QString folder();

// The whole text of fileName (UTF-8), read once per run.
QString text(const QString &fileName);

// Every text file the application reads, by exact name.
QStringList textFileNames();

// Tests: look files up in another folder from now on and forget every kept
// text. An empty path restores the embedded folder.
void setFolderOverride(const QString &path);

// Tests: how many times a file was actually opened for reading.
int readCount(const QString &fileName);

// The named accessors: _x_ReportTemplate::ReportTemplate() is the text of
// "ReportTemplate.htm", and so on for every file.
#define TH_TEXT_RESOURCE(Name)                                                                               \
    namespace _x_##Name {                                                                                    \
        QString Name();                                                                                      \
    }
TH_TEXT_RESOURCE(ReportTemplate)
TH_TEXT_RESOURCE(BracketTemplate_horz)
TH_TEXT_RESOURCE(BracketTemplate_vert)
TH_TEXT_RESOURCE(BracketJavaTemplate_horz)
TH_TEXT_RESOURCE(BracketJavaTemplate_vert)
TH_TEXT_RESOURCE(TH_WebEntryForm_Template_2014_Horz)
TH_TEXT_RESOURCE(TH_WebEntryForm_Template_2014_Vert)
TH_TEXT_RESOURCE(TH_WebEntryForm_Template_2014_Vert_no_submit)
TH_TEXT_RESOURCE(BracketJavaScript)
TH_TEXT_RESOURCE(SortTable)
TH_TEXT_RESOURCE(TH_SendMail_WebEntry_Template)
TH_TEXT_RESOURCE(PHP_SendMail_WebEntry_Template)
TH_TEXT_RESOURCE(cssthemes)
TH_TEXT_RESOURCE(DefaultPreferences)
TH_TEXT_RESOURCE(ReportsList)
TH_TEXT_RESOURCE(SampleReport)
TH_TEXT_RESOURCE(SampleBracket)
TH_TEXT_RESOURCE(EmailHelp)
TH_TEXT_RESOURCE(ScoringOptions)
TH_TEXT_RESOURCE(TallyhouseTips)
TH_TEXT_RESOURCE(FTPManagerTips)
TH_TEXT_RESOURCE(WebFormHelp)
TH_TEXT_RESOURCE(BracketStyles1)
TH_TEXT_RESOURCE(MasterStyles1)
TH_TEXT_RESOURCE(Teams_2006_Men)
TH_TEXT_RESOURCE(Teams_2007_Men)
TH_TEXT_RESOURCE(Teams_2008_Men)
TH_TEXT_RESOURCE(Teams_2009_Men)
TH_TEXT_RESOURCE(Teams_2010_Men)
TH_TEXT_RESOURCE(Teams_2011_Men)
TH_TEXT_RESOURCE(Teams_2011_Men_FF)
TH_TEXT_RESOURCE(Teams_2011_Men_NIT)
TH_TEXT_RESOURCE(Teams_2011_Women)
TH_TEXT_RESOURCE(Teams_2012_Men)
TH_TEXT_RESOURCE(Teams_2012_Men_FF)
TH_TEXT_RESOURCE(Teams_2012_Men_NIT)
TH_TEXT_RESOURCE(Teams_2012_Women)
TH_TEXT_RESOURCE(Teams_2013_Men)
TH_TEXT_RESOURCE(Teams_2013_Men_FF)
TH_TEXT_RESOURCE(Teams_2013_Men_NIT)
TH_TEXT_RESOURCE(Teams_2013_Women)
TH_TEXT_RESOURCE(Teams_2014_Men)
TH_TEXT_RESOURCE(Teams_2014_Men_FF)
TH_TEXT_RESOURCE(Teams_2014_Men_NIT)
TH_TEXT_RESOURCE(Teams_2014_Women)
#undef TH_TEXT_RESOURCE

} // namespace Resources
