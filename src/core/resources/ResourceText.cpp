/*
 * Reads the application's shipped text files by name from a Qt resource folder and keeps each
 * file's text for the run in one shared State. Every named accessor that the macro defines goes
 * through text(), which opens a file only on its first request. folder() links the embedded files
 * in on its first call, and it returns the test override whenever one is set. setFolderOverride
 * empties the kept texts and the read counts, so the next text() opens files again from the new
 * folder.
 */
#include "core/resources/ResourceText.h"

#include <QDir>
#include <QFile>
#include <QHash>

// The embedded files live in a static library: naming its initialiser here
// links them in.
static void initTextResources() {
    // Q_INIT_RESOURCE cannot be used inside a namespace, so it is wrapped in this free function
    // outside Resources.
    Q_INIT_RESOURCE(text_resources);
}

namespace Resources {

namespace {
// loaded means a read was tried, not that it worked: a missing file keeps loaded true and an empty
// permaText.
struct Kept {
    bool loaded = false;
    QString permaText;
};

struct State {
    QString folderOverride;
    QHash<QString, Kept> kept;
    // Counts successful opens per file name, for readCount.
    QHash<QString, int> reads;
};

// Built on the first call, then shared by every function here.
State &state() {
    static State s;
    return s;
}
} // namespace

QString folder() {
    // The comma expression makes initTextResources run exactly once, as the initialiser of this
    // static, on the first call of folder().
    static const bool initialised = (initTextResources(), true);
    Q_UNUSED(initialised);
    const QString &over = state().folderOverride;
    // An empty override falls back to the embedded folder, which is how setFolderOverride with an
    // empty path restores it.
    return over.isEmpty() ? QStringLiteral(":/Resources") : over;
}

QString text(const QString &fileName) {
    // operator[] inserts a default Kept for a name not yet seen, so every requested name gets an
    // entry, including unreadable ones.
    Kept &kept = state().kept[fileName];
    if (kept.loaded)
        return kept.permaText;
    // Set before the open so that a failure is remembered: later calls return the empty text
    // without opening the file again or warning a second time.
    kept.loaded = true;
    QFile file(QDir(folder()).filePath(fileName));
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("Resource file \"%s\" is missing.", qPrintable(fileName));
        return kept.permaText;
    }
    // Incremented only after a successful open, so a missing file leaves its count at 0.
    ++state().reads[fileName];
    // The whole file is decoded as UTF-8; an empty file still counts as one read.
    kept.permaText = QString::fromUtf8(file.readAll());
    if (kept.permaText.isEmpty())
        qWarning("Resource file \"%s\" is empty.", qPrintable(fileName));
    return kept.permaText;
}

void setFolderOverride(const QString &path) {
    state().folderOverride = path;
    // Clearing the kept texts makes the next text() reopen each file from the new folder, and
    // resetting reads lets the counts start at 0 there.
    state().kept.clear();
    state().reads.clear();
}

// value() yields 0 for a name that was never opened.
int readCount(const QString &fileName) {
    return state().reads.value(fileName);
}

namespace {
// textFileNames returns these names in this order.
const char *const kTextFiles[] = {
    "ReportTemplate.htm",
    "BracketTemplate_horz.htm",
    "BracketTemplate_vert.htm",
    "BracketJavaTemplate_horz.htm",
    "BracketJavaTemplate_vert.htm",
    "TH_WebEntryForm_Template_2014_Horz.html",
    "TH_WebEntryForm_Template_2014_Vert.html",
    "TH_WebEntryForm_Template_2014_Vert_no_submit.html",
    "BracketJavaScript.htm",
    "SortTable.js",
    "TH_SendMail_WebEntry_Template.asp",
    "PHP_SendMail_WebEntry_Template.php",
    "css themes",
    "DefaultPreferences.txt",
    "ReportsList.txt",
    "SampleReport.html",
    "SampleBracket.html",
    "EmailHelp.htm",
    "ScoringOptions.htm",
    "TallyhouseTips.txt",
    "FTPManagerTips.txt",
    "WebFormHelp.txt",
    "BracketStyles1.css",
    "MasterStyles1.css",
    "Teams_2006_Men.tms",
    "Teams_2007_Men.tms",
    "Teams_2008_Men.tms",
    "Teams_2009_Men.tms",
    "Teams_2010_Men.tms",
    "Teams_2011_Men.tms",
    "Teams_2011_Men_FF.tms",
    "Teams_2011_Men_NIT.tms",
    "Teams_2011_Women.tms",
    "Teams_2012_Men.tms",
    "Teams_2012_Men_FF.tms",
    "Teams_2012_Men_NIT.tms",
    "Teams_2012_Women.tms",
    "Teams_2013_Men.tms",
    "Teams_2013_Men_FF.tms",
    "Teams_2013_Men_NIT.tms",
    "Teams_2013_Women.tms",
    "Teams_2014_Men.tms",
    "Teams_2014_Men_FF.tms",
    "Teams_2014_Men_NIT.tms",
    "Teams_2014_Women.tms",
};
} // namespace

QStringList textFileNames() {
    QStringList out;
    for (const char *name : kTextFiles)
        out << QString::fromLatin1(name);
    return out;
}

// Each use defines a function Name() in its own namespace _x_Name. For example,
// TH_TEXT_ACCESSOR(SortTable, "SortTable.js") yields _x_SortTable::SortTable(), which returns
// text("SortTable.js").
#define TH_TEXT_ACCESSOR(Name, File)                                                                         \
    namespace _x_##Name {                                                                                    \
        QString Name() {                                                                                     \
            return text(QStringLiteral(File));                                                               \
        }                                                                                                    \
    }
TH_TEXT_ACCESSOR(ReportTemplate, "ReportTemplate.htm")
TH_TEXT_ACCESSOR(BracketTemplate_horz, "BracketTemplate_horz.htm")
TH_TEXT_ACCESSOR(BracketTemplate_vert, "BracketTemplate_vert.htm")
TH_TEXT_ACCESSOR(BracketJavaTemplate_horz, "BracketJavaTemplate_horz.htm")
TH_TEXT_ACCESSOR(BracketJavaTemplate_vert, "BracketJavaTemplate_vert.htm")
TH_TEXT_ACCESSOR(TH_WebEntryForm_Template_2014_Horz, "TH_WebEntryForm_Template_2014_Horz.html")
TH_TEXT_ACCESSOR(TH_WebEntryForm_Template_2014_Vert, "TH_WebEntryForm_Template_2014_Vert.html")
TH_TEXT_ACCESSOR(TH_WebEntryForm_Template_2014_Vert_no_submit,
                 "TH_WebEntryForm_Template_2014_Vert_no_submit.html")
TH_TEXT_ACCESSOR(BracketJavaScript, "BracketJavaScript.htm")
TH_TEXT_ACCESSOR(SortTable, "SortTable.js")
TH_TEXT_ACCESSOR(TH_SendMail_WebEntry_Template, "TH_SendMail_WebEntry_Template.asp")
TH_TEXT_ACCESSOR(PHP_SendMail_WebEntry_Template, "PHP_SendMail_WebEntry_Template.php")
TH_TEXT_ACCESSOR(cssthemes, "css themes")
TH_TEXT_ACCESSOR(DefaultPreferences, "DefaultPreferences.txt")
TH_TEXT_ACCESSOR(ReportsList, "ReportsList.txt")
TH_TEXT_ACCESSOR(SampleReport, "SampleReport.html")
TH_TEXT_ACCESSOR(SampleBracket, "SampleBracket.html")
TH_TEXT_ACCESSOR(EmailHelp, "EmailHelp.htm")
TH_TEXT_ACCESSOR(ScoringOptions, "ScoringOptions.htm")
TH_TEXT_ACCESSOR(TallyhouseTips, "TallyhouseTips.txt")
TH_TEXT_ACCESSOR(FTPManagerTips, "FTPManagerTips.txt")
TH_TEXT_ACCESSOR(WebFormHelp, "WebFormHelp.txt")
TH_TEXT_ACCESSOR(BracketStyles1, "BracketStyles1.css")
TH_TEXT_ACCESSOR(MasterStyles1, "MasterStyles1.css")
TH_TEXT_ACCESSOR(Teams_2006_Men, "Teams_2006_Men.tms")
TH_TEXT_ACCESSOR(Teams_2007_Men, "Teams_2007_Men.tms")
TH_TEXT_ACCESSOR(Teams_2008_Men, "Teams_2008_Men.tms")
TH_TEXT_ACCESSOR(Teams_2009_Men, "Teams_2009_Men.tms")
TH_TEXT_ACCESSOR(Teams_2010_Men, "Teams_2010_Men.tms")
TH_TEXT_ACCESSOR(Teams_2011_Men, "Teams_2011_Men.tms")
TH_TEXT_ACCESSOR(Teams_2011_Men_FF, "Teams_2011_Men_FF.tms")
TH_TEXT_ACCESSOR(Teams_2011_Men_NIT, "Teams_2011_Men_NIT.tms")
TH_TEXT_ACCESSOR(Teams_2011_Women, "Teams_2011_Women.tms")
TH_TEXT_ACCESSOR(Teams_2012_Men, "Teams_2012_Men.tms")
TH_TEXT_ACCESSOR(Teams_2012_Men_FF, "Teams_2012_Men_FF.tms")
TH_TEXT_ACCESSOR(Teams_2012_Men_NIT, "Teams_2012_Men_NIT.tms")
TH_TEXT_ACCESSOR(Teams_2012_Women, "Teams_2012_Women.tms")
TH_TEXT_ACCESSOR(Teams_2013_Men, "Teams_2013_Men.tms")
TH_TEXT_ACCESSOR(Teams_2013_Men_FF, "Teams_2013_Men_FF.tms")
TH_TEXT_ACCESSOR(Teams_2013_Men_NIT, "Teams_2013_Men_NIT.tms")
TH_TEXT_ACCESSOR(Teams_2013_Women, "Teams_2013_Women.tms")
TH_TEXT_ACCESSOR(Teams_2014_Men, "Teams_2014_Men.tms")
TH_TEXT_ACCESSOR(Teams_2014_Men_FF, "Teams_2014_Men_FF.tms")
TH_TEXT_ACCESSOR(Teams_2014_Men_NIT, "Teams_2014_Men_NIT.tms")
TH_TEXT_ACCESSOR(Teams_2014_Women, "Teams_2014_Women.tms")
#undef TH_TEXT_ACCESSOR

} // namespace Resources
