/*
 * Checks the shared helpers. The message box wrapper is tested through a scripted prompter that
 * records each request and plays back queued answers. The other tests cover tag lookup, web names,
 * report version checks, transparency codes, the pick colours, and the default open/save folder
 * kept in the system preferences.
 */
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/platform/AppPaths.h"
#include "core/store/FileClass.h"
#include "core/store/TallyhouseGlobals.h"
#include "support/ScriptedPrompter.h"

namespace {

using namespace TallyhouseGlobals;

// One row of expectations: a message box code with the icon and the three button captions it must
// produce; an empty caption means no button.
struct BoxCase {
    int code;
    PromptRequest::Icon icon;
    const char *action, *cancel, *alternate;
};

TEST(MsgBoxTh, CodesGiveButtonsAndIcons) {
    using I = PromptRequest::Icon;
    const BoxCase cases[] = {
        {0, I::Note, "OK", "", ""},          {1, I::Note, "OK", "Cancel", ""},
        {2, I::Note, "Yes", "No", "Cancel"}, {3, I::Note, "Save", "Don't Save", "Cancel"},
        {4, I::Note, "Yes", "No", ""},       {5, I::Note, "Save", "Don't Save", ""},
        {6, I::Note, "Fix", "Ignore", ""},   {16, I::Stop, "OK", "", ""},
        {32, I::Question, "OK", "", ""},     {48, I::Caution, "OK", "", ""},
        {52, I::Caution, "Yes", "No", ""},   {64, I::None, "OK", "", ""},
    };
    // A fresh prompter for each case, so shown() holds just this request.
    for (const BoxCase &c : cases) {
        ScriptedPrompter p;
        MsgBoxTh(p, "m", c.code, "e");
        ASSERT_EQ(p.shown().size(), 1);
        const PromptRequest &r = p.shown().at(0);
        EXPECT_EQ(r.icon, c.icon) << c.code;
        EXPECT_EQ(r.actionCaption, c.action) << c.code;
        EXPECT_EQ(r.cancelCaption, c.cancel) << c.code;
        EXPECT_EQ(r.alternateCaption, c.alternate) << c.code;
        EXPECT_EQ(r.message, "m");
        EXPECT_EQ(r.explanation, "e");
    }
}

TEST(MsgBoxTh, ResultsAndSaveExplanation) {
    ScriptedPrompter p;
    p.queueAnswer(Prompter::kAction);
    p.queueAnswer(Prompter::kCancel);
    p.queueAnswer(Prompter::kAlternate);
    p.queueAnswer(-1); // closed some other way
    // Answers map to results by button. With code 2, the action gives 1 and cancel gives 0. With
    // code 3, the alternate gives 2, and an answer from no button gives 0.
    EXPECT_EQ(MsgBoxTh(p, "Save?", 2, ""), 1);
    EXPECT_EQ(MsgBoxTh(p, "Save?", 2, ""), 0);
    EXPECT_EQ(MsgBoxTh(p, "Save?", 3, ""), 2);
    EXPECT_EQ(MsgBoxTh(p, "Save?", 3, "Mine"), 0);
    // The third request had code 3 and an empty explanation, so it gets the standard warning; an
    // explanation that is given is kept.
    EXPECT_EQ(p.shown().at(2).explanation, "If you don't save, your changes will be lost. ");
    EXPECT_EQ(p.shown().at(3).explanation, "Mine");

    // The two-argument form shows a note with only an OK button.
    MsgBoxTh(p, "Notice", "Details");
    EXPECT_EQ(p.shown().last().actionCaption, "OK");
    EXPECT_TRUE(p.shown().last().cancelCaption.isEmpty());
    EXPECT_EQ(p.shown().last().icon, PromptRequest::Icon::Note);
}

TEST(TallyhouseGlobals, GetTagValue) {
    const QString src = "<r><a>1</a><b>x</b><a>2</a></r>";
    // The count starts at 1: 2 finds the second <a>, 0 acts as 1, and 3 finds nothing.
    EXPECT_EQ(GetTagValue(src, "a", 2), "2");
    EXPECT_EQ(GetTagValue(src, "a", 1), "1");
    EXPECT_EQ(GetTagValue(src, "a", 0), "1");
    EXPECT_EQ(GetTagValue(src, "a", 3), "");
    // A tag that never closes yields the rest of the text.
    EXPECT_EQ(GetTagValue("<a>x", "a", 1), "x");
    EXPECT_EQ(GetTagValue(src, "zz", 1), "");
    EXPECT_EQ(GetTagValue("", "a", 5), "");
}

TEST(TallyhouseGlobals, WebNamesAndVersions) {
    // Letters, underscores and hyphens stay. The dot, the accented letter and the CR go, and some
    // punctuation becomes an underscore.
    EXPECT_EQ(GetValidWebName("Standings (Final)"), "Standings_Final");
    EXPECT_EQ(GetValidWebName("a/b c.htm"), "a_bchtm");
    EXPECT_EQ(GetValidWebName("x_y-z\u00e9\r"), "x_y-z");
    // An empty version and 0.10.0 count as changed, like 0.9.3, while 0.9.4 and 1.0 do not.
    for (const char *v : {"0.9.3", "0.10.0", ""})
        EXPECT_TRUE(ReportsHaveChanged(QString::fromLatin1(v))) << v;
    for (const char *v : {"0.9.4", "1.0"})
        EXPECT_FALSE(ReportsHaveChanged(QString::fromLatin1(v))) << v;
    // Only codes 2, 3, 8 and 9 give 0; every other code tried, -1 and 10 included, gives 1.
    for (int c : {2, 3, 8, 9})
        EXPECT_EQ(Set_Transparency(c), 0);
    for (int c : {0, 1, 4, 5, 6, 7, 10, -1})
        EXPECT_EQ(Set_Transparency(c), 1);
    EXPECT_EQ(kCorrectPickColor, (RgbColor{0, 0, 0x66}));
    EXPECT_EQ(kDontCountPickColor, (RgbColor{0x55, 0x55, 0x55}));
}

TEST(TallyhouseGlobals, DefaultFolderFallsBackToDocuments) {
    // The preferences are shared state: the folder key is deleted first so the fallback shows, and
    // it is deleted again at the end so later tests start without it.
    ASSERT_TRUE(OpenSystemPrefs());
    EXPECT_TRUE(SystemPrefs().theFile.endsWith("Tallyhouse 2014/com.vellumark.tallyhousemacapp.prefs"));
    const QString documents = AppPaths::documentsFolder();
    SystemPrefs().DeletePref("Mac OpenSave Folder");
    EXPECT_EQ(DefaultFileDirectory(), documents);

    QTemporaryDir dir;
    const QString folder = QDir(dir.path()).filePath("pools");
    ASSERT_TRUE(QDir().mkpath(folder));
    DefaultFileDirectorySet(folder);
    EXPECT_EQ(DefaultFileDirectory(), folder);
    // Once the stored folder is gone the documents folder comes back, as it does below for a path
    // that never existed.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    EXPECT_EQ(DefaultFileDirectory(), documents);
    SystemPrefs().SetString("Mac OpenSave Folder", "/no/such/volume/at/all");
    EXPECT_EQ(DefaultFileDirectory(), documents);
    SystemPrefs().DeletePref("Mac OpenSave Folder");
}

} // namespace
