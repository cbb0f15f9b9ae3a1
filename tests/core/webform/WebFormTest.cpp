#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/mail/EmailAddress.h"
#include "core/pool/PoolDocument.h"
#include "core/pool/PoolFixtures.h"
#include "core/resources/ResourceText.h"
#include "core/store/FileClass.h"
#include "core/webdb/MakerServer.h"
#include "core/webform/EmailAddressCases.h"
#include "core/webform/WebEntryForm.h"
#include "core/webform/WebFormBuilder.h"
#include "core/webform/WebFormFiles.h"
#include "support/ScriptedPrompter.h"

namespace {

// Converts to std::string so that gtest prints readable text when an EXPECT_EQ fails.
std::string s(const QString &text) {
    return text.toStdString();
}

class WebFormTest : public ::testing::Test {
protected:
    // Every expected maker address below starts with this base; the ASSERT stops the test if the
    // setter refuses it.
    void SetUp() override { ASSERT_TRUE(MakerServer::setBaseUrl(QStringLiteral("http://maker.test/"))); }
    // Clearing the base keeps one test's address from carrying over into the next.
    void TearDown() override { MakerServer::setBaseUrl(QString()); }

    // Builds a new pool from the named team fixture and marks it saved, so a test can see whether
    // a later call changed the document, because isSaved then turns false.
    std::unique_ptr<PoolDocument> pool(const QString &teams = QStringLiteral("Teams_2014_Men_FF")) {
        auto doc = std::make_unique<PoolDocument>(prompter);
        doc->OpenNewFile(PoolFixtures::teamsText(teams));
        doc->SetSaved(true);
        return doc;
    }

    // Records prompts instead of showing dialogs; tests read lastMessage and shown to see what the
    // code would have asked.
    ScriptedPrompter prompter;
};

// A page built before the wizard has stored anything sends entrants where the
// wizard would: the maker's root address.
TEST_F(WebFormTest, ThePageAndTheWizardReadTheSameRedirectWhileThePoolLacksIt) {
    auto doc = pool();
    const QString page = WebFormBuilder::redirectUrl(doc->store());
    WebEntryForm form;
    form.Initialize(*doc);
    EXPECT_EQ(s(page), "http://maker.test/");
    // The page builder reads the store and the form reads its controls; both must fall back to the
    // same base root.
    EXPECT_EQ(page, form.controls().redirect);
}

TEST_F(WebFormTest, InitializeOnAnEmptyPoolStoresTheChangedDefaultsOnly) {
    auto doc = pool();
    WebEntryForm form;
    form.Initialize(*doc);
    const WebFormControls &c = form.controls();
    // Initialize writes its changed defaults into the store, so the pool that pool() marked saved
    // is no longer saved.
    EXPECT_FALSE(doc->isSaved());
    EXPECT_EQ(c.page, 0);
    EXPECT_FALSE(c.backEnabled);
    // Database option 2 is the default here; the failed-checks test shows that choosing it needs
    // an account.
    EXPECT_EQ(c.database, 2);
    EXPECT_EQ(c.method, 1);
    EXPECT_EQ(c.scriptType, 1);
    EXPECT_TRUE(c.limitPicks);
    EXPECT_TRUE(c.limitEnabled);
    EXPECT_EQ(s(c.limitGames), "63");
    EXPECT_EQ(s(c.title), "Tallyhouse 2014");
    EXPECT_EQ(s(c.redirect), "http://maker.test/");
    EXPECT_TRUE(c.email.isEmpty());
    EXPECT_TRUE(form.FirstFourGameFlag());
    EXPECT_TRUE(c.firstFourTop);

    const FileClass &fc = doc->store();
    // Each row names a store key and what Initialize must leave there; a null value means the key
    // must not be written, which the <absent> fallback of GetString shows.
    struct Stored {
        const char *key;
        const char *value; // nullptr: not stored
    };
    const Stored table[] = {
        {"WebEntry Title", "Tallyhouse 2014"},
        {"WebEntry Redirect URL", "http://maker.test/"},
        {"Web Entry Advanced ASP Script URL", "SendMail_WebEntry.asp"},
        {"WebEntry PHP Action URL", "SendMail_WebEntry.php"},
        {"Web Entry Form Show Submit Button1", "True"},
        {"Web Entry Form Show Submit Button2", "True"},
        {"Web Entry Form Show Favorites Button", "True"},
        {"Web Entry Form Limit Games Number", "63"},
        {"WebEntry Tie Text", nullptr},
        {"WebEntry Script Type Index", nullptr},
        {"WebEntry Include Field 2", nullptr},
        {"WebEntry Validate Email", nullptr},
        {"WebEntry Email", nullptr},
        {"WebEntry Database Option 2014", nullptr},
    };
    for (const Stored &row : table) {
        const QString value = fc.GetString(QString::fromLatin1(row.key), QStringLiteral("<absent>"));
        // The row's key goes into the failure message, so a mismatch names the key.
        EXPECT_EQ(s(value), row.value ? row.value : "<absent>") << row.key;
    }
    // The stored rules are compared whole against the form's default rules text.
    EXPECT_EQ(s(fc.GetString(QStringLiteral("WebEntry Rules"), QString())), s(WebEntryForm::kRulesText));
}

TEST_F(WebFormTest, HandlersStoreAndApplyTheirRules) {
    auto doc = pool();
    WebEntryForm form;
    form.Initialize(*doc);
    form.setText(WebEntryForm::Text::Email, QStringLiteral("a@x.org, b@y.org"));
    EXPECT_EQ(s(doc->store().GetString(QStringLiteral("WebEntry Email"), QString())), "a@x.org,b@y.org");
    form.setChecked(WebEntryForm::Box::Include, true, 4);
    form.setChecked(WebEntryForm::Box::Required, true, 4);
    // Unticking Include for field 4 must clear and disable its Required box and store false, even
    // though Required was ticked just before.
    form.setChecked(WebEntryForm::Box::Include, false, 4);
    EXPECT_FALSE(form.controls().required[4]);
    EXPECT_FALSE(form.controls().requiredEnabled[4]);
    EXPECT_FALSE(doc->store().GetBoolean(QStringLiteral("WebEntry Required Field 4"), true));
    // Turning the limit off leaves the limit text at 63.
    form.setChecked(WebEntryForm::Box::LimitPicks, false);
    EXPECT_EQ(s(form.controls().limitGames), "63");
    // Only the leading number of the text is stored: "32 (first round only)" stores 32.
    form.setText(WebEntryForm::Text::LimitGames, QStringLiteral("32 (first round only)"));
    EXPECT_EQ(doc->store().GetInteger(QStringLiteral("Web Entry Form Limit Games Number"), 0), 32);
    // Text with no number leaves the stored limit at its last value, 32.
    form.setText(WebEntryForm::Text::LimitGames, QStringLiteral("none"));
    EXPECT_EQ(doc->store().GetInteger(QStringLiteral("Web Entry Form Limit Games Number"), 0), 32);
}

TEST_F(WebFormTest, WizardWalksEachMethodsPathAndChecksItsPages) {
    auto doc = pool();
    // Gives the pool an account and a shared form address, so that no page check in the walks
    // below stops on a missing setting.
    doc->changeSettings([](FileClass &fc) {
        fc.SetString(QStringLiteral("DB poolMgrKey"), QStringLiteral("boss@example.org"));
        fc.SetString(QStringLiteral("DB poolMgrID"), QStringLiteral("7"));
        fc.SetString(QStringLiteral("Web Entry Form Shared URL"),
                     QStringLiteral("WebEntryForm_2014_Men.php"));
    });
    int created = 0;
    // The host's first callback answers the account question with yes; the second counts each time
    // the files are written.
    WebEntryForm::Host host{[] { return true; }, [&] { ++created; }};
    // One path: the choices made, the page expected before each Next, and how many times the files
    // were written.
    struct Path {
        int database, method, scriptType;
        std::vector<int> pages;
        int creates; // each Next on the last page writes the files again
    };
    // Traced: method 0 goes 0, 1, 2, 3 and stays on 3 with no files written. Methods 1 and 3 go 0,
    // 1, 4, 5, 6 and stay on 6, writing twice because page 6 gets two Nexts. Method 2 adds page 7
    // for script type 0 and page 8 for script type 1.
    const Path paths[] = {
        {0, 0, 1, {0, 1, 2, 3, 3}, 0},       {1, 1, 1, {0, 1, 4, 5, 6, 6}, 2},
        {0, 3, 1, {0, 1, 4, 5, 6, 6}, 2},    {0, 2, 0, {0, 1, 4, 5, 6, 7, 7}, 2},
        {0, 2, 1, {0, 1, 4, 5, 6, 8, 8}, 2},
    };
    for (const Path &path : paths) {
        WebEntryForm form;
        form.Initialize(*doc);
        created = 0;
        form.selectDatabase(path.database);
        // All four texts are filled in before the walk, so no page check fails and stops it.
        form.selectScriptType(path.scriptType);
        form.setText(WebEntryForm::Text::SimpleEmail, QStringLiteral("boss@example.org"));
        form.setText(WebEntryForm::Text::Email, QStringLiteral("boss@example.org"));
        form.setText(WebEntryForm::Text::Redirect, QStringLiteral("http://pool.example.org/"));
        form.setText(WebEntryForm::Text::MailServer, QStringLiteral("mail.example.org"));
        for (size_t i = 0; i < path.pages.size(); ++i) {
            EXPECT_EQ(form.controls().page, path.pages[i]) << path.method << " step " << i;
            // The method is picked on page 1, where the wizard branches.
            if (form.controls().page == 1)
                form.selectMethod(path.method);
            form.Next(prompter, host);
        }
        EXPECT_EQ(created, path.creates) << path.method;
        // A complete walk shows no prompt at all.
        EXPECT_TRUE(prompter.shown().isEmpty()) << s(prompter.lastMessage());
    }
    // Back retraces the paths.
    WebEntryForm form;
    form.Initialize(*doc);
    // Back on the first page only reports that there is no page to go back to.
    form.Back(prompter);
    EXPECT_EQ(s(prompter.lastMessage()), s(WebEntryForm::kBackUnavailable));
    // Each row is a page and the page that Back leads to: 3 goes to 2 and 2 to 1, while 4 goes to
    // 1, and both 7 and 8 go back to 6.
    const int backs[][2] = {{1, 0}, {2, 1}, {3, 2}, {4, 1}, {5, 4}, {6, 5}, {7, 6}, {8, 6}};
    for (const auto &row : backs) {
        form.showPage(row[0]);
        form.Back(prompter);
        EXPECT_EQ(form.controls().page, row[1]);
    }
}

TEST_F(WebFormTest, FailedChecksKeepThePageAndCancelledAccountDropsTheDatabase) {
    auto doc = pool();
    WebEntryForm form;
    form.Initialize(*doc);
    // A host that declines the account question and writes nothing.
    WebEntryForm::Host cancelled{[] { return false; }, [] {}};
    form.Next(prompter, cancelled); // option 2 without an account
    EXPECT_EQ(form.controls().page, 0);
    // Declining drops the database choice from 2 to 0 and stays on page 0; the next Next then
    // moves on.
    EXPECT_EQ(form.controls().database, 0);
    form.Next(prompter, cancelled);
    EXPECT_EQ(form.controls().page, 1);
    form.Next(prompter, cancelled); // Moderate
    EXPECT_EQ(form.controls().page, 4);
    form.Next(prompter, cancelled);
    EXPECT_EQ(s(prompter.lastMessage()), s(WebEntryForm::kNeedEmailTitle));
    // Page 4 will not move on while the email text is empty.
    EXPECT_EQ(form.controls().page, 4);
    form.setText(WebEntryForm::Text::Email, QStringLiteral("boss@example.org"));
    form.Next(prompter, cancelled);
    form.setChecked(WebEntryForm::Box::ShowSubmit1, false);
    form.setChecked(WebEntryForm::Box::ShowSubmit2, false);
    // With both submit buttons hidden, page 5 will not move on and shows kNeedSubmit.
    form.Next(prompter, cancelled);
    EXPECT_EQ(s(prompter.lastMessage()), s(WebEntryForm::kNeedSubmit));
    EXPECT_FALSE(form.controls().tieVisible); // tiebreaker kind 0
    EXPECT_EQ(form.controls().page, 5);
}

TEST_F(WebFormTest, ScriptAddressesFollowMethodDatabaseAndScriptType) {
    // An empty store, so only the controls decide each address.
    FileClass fc;
    struct Row {
        int method, database, scriptType;
        const char *action;
        const char *second;
    };
    // Method 1 points at the maker's database scripts: the Secure mail script for database 0 and
    // insertBracketIntoDB otherwise. For the other methods, script type 0 gives the ASP script and
    // script type 1 gives actionPath. Only database 2 gets a second value, and for method 1 that
    // value is the text Send Email, not an address.
    const Row table[] = {
        {1, 0, 1, "http://maker.test/php/database/SendMail_WebEntry_Secure.php", ""},
        {1, 1, 0, "http://maker.test/php/database/insertBracketIntoDB.php", ""},
        {1, 2, 1, "http://maker.test/php/database/insertBracketIntoDB.php", "Send Email"},
        {2, 0, 0, "SendMail_WebEntry.asp", ""},
        {3, 1, 0, "SendMail_WebEntry.asp", ""},
        {2, 2, 0, "SendMail_WebEntry.asp", "SendMail_WebEntry.asp"},
        {2, 2, 1, "mail.php", "mail.php"},
        {0, 0, 1, "mail.php", ""},
    };
    for (const Row &row : table) {
        WebFormControls c;
        c.method = row.method;
        c.database = row.database;
        c.scriptType = row.scriptType;
        c.actionPath = QStringLiteral("mail.php");
        EXPECT_EQ(s(WebFormBuilder::Get_Script_URL(c, fc)), row.action) << row.method << row.database;
        EXPECT_EQ(s(WebFormBuilder::Get_DB_Script_URL(c, fc)), row.second) << row.method << row.database;
    }
}

TEST_F(WebFormTest, ShareLinkEncodesTheTitleAndNamesTheFirstFourForm) {
    FileClass fc;
    WebFormControls c;
    c.simpleTitle = QStringLiteral("Mom & Pop's 5%");
    c.simpleEmail = QStringLiteral("a@x.org, b@y.org");
    // Without a shared form address, no link is built and the prompter shows kNoSharedForm.
    EXPECT_TRUE(WebFormBuilder::Get_Simple_URL(c, fc, false, 2, prompter).isEmpty());
    EXPECT_EQ(s(prompter.lastMessage()), s(WebFormBuilder::kNoSharedForm));
    fc.SetString(QStringLiteral("Web Entry Form Shared URL"), QStringLiteral("Form.php.php"));
    fc.SetString(QStringLiteral("WebEntry Redirect URL"), QStringLiteral("http://x.org/a?b=1&c=2"));
    // The true flag names the _ff form, giving Form_ff.php.php. Only the title is percent-encoded
    // (space %20, & %26, ' %27, % %25). The email loses its space, tie carries the 2 that was
    // passed, and the stored redirect is appended as stored.
    EXPECT_EQ(
        s(WebFormBuilder::Get_Simple_URL(c, fc, true, 2, prompter)),
        "http://maker.test/TournamentTeams/WebFormFiles/Form_ff.php.php?title=Mom%20%26%20Pop%27s%205%25"
        "&email=a@x.org,b@y.org&tie=2&url=http://x.org/a?b=1&c=2");
    // linkPage HTML-escapes the title in both places and drops the javascript: address, leaving an
    // empty href.
    EXPECT_EQ(s(WebFormBuilder::linkPage(QStringLiteral("A<b>&"), QStringLiteral("javascript:alert(1)"))),
              "<html><head><title>A&lt;b&gt;&amp;</title></head><body><div align=\"center\">\rClick on the "
              "following link to fill out a bracket: <a href=\"\">A&lt;b&gt;&amp;</a></div></body></html>");
}

TEST_F(WebFormTest, ArraysCarryTeamsRegionsPicksAndTheLimit) {
    auto doc = pool();
    doc->SetPick(0, 1, 1);
    doc->SetPick(0, 2, 4);
    doc->SetPick(0, 33, 4);
    WebFormControls c;
    c.limitGames = QStringLiteral("48 (first and second round)");
    const QString off = WebFormBuilder::Get_Teams_Records_Arrays(*doc, c);
    const QStringList offLines = off.split(u'\n', Qt::SkipEmptyParts);
    // 68 team lines, 4 region lines, 67 userpick lines and one limit line.
    ASSERT_EQ(offLines.size(), 68 + 4 + 67 + 1);
    // Team and pick arrays count from 1, regions from 0.
    EXPECT_EQ(s(offLines.at(0)), "team[1]=\"Virginia\"; rec[1]=\"(28-6)\"; seed[1]=\"(1)\";");
    EXPECT_EQ(s(offLines.at(68)), "regions[0]=\"EAST\";");
    // Without fillForm, every pick is written as 0 whatever the pool holds.
    EXPECT_EQ(s(offLines.at(72)), "userpick[1]=0;");
    // The limit line takes only the leading number of the limit text: 48.
    EXPECT_EQ(s(offLines.last()), "var limitGamesToIndex = 48;");
    c.fillForm = true;
    const QStringList on = WebFormBuilder::Get_Teams_Records_Arrays(*doc, c).split(u'\n', Qt::SkipEmptyParts);
    // With fillForm set, the pool's picks are written.
    EXPECT_EQ(s(on.at(72)), "userpick[1]=1;");
    EXPECT_EQ(s(on.at(73)), "userpick[2]=4;");
    EXPECT_EQ(s(on.at(72 + 32)), "userpick[64]=0;");
    // Game 33 was set with 4 yet comes out as 2.
    EXPECT_EQ(s(on.at(72 + 36)), "userpick[33]=2;");
    EXPECT_EQ(s(on.at(72 + 37)), "userpick[34]=0;");
}

TEST_F(WebFormTest, HostileTextsArriveAsPlainData) {
    auto doc = pool();
    QList<TeamClass> teams = doc->teams();
    // A team name that closes the script block.
    teams[3].name = QStringLiteral("Bad\"</script><script>alert(1)</script>");
    doc->SetTeams(teams, doc->regionNames());
    doc->changeSettings([](FileClass &fc) {
        // A title with markup and the #rules# tag.
        fc.SetString(QStringLiteral("WebEntry Title"),
                     QStringLiteral("\"><img src=x onerror=alert(1)> #rules#"));
        // A field name that would end a JavaScript string.
        fc.SetString(QStringLiteral("Entry Field Name 0"), QStringLiteral("Name\"); alert(2); (\""));
    });
    WebEntryForm form;
    form.Initialize(*doc);
    form.setText(WebEntryForm::Text::Rules, QStringLiteral("<p>Rules #pool_title#</p>"));
    const QString page = WebFormBuilder::WebEntryFormContents(*doc, form, 0);
    EXPECT_FALSE(page.contains(QStringLiteral("<img src=x"))) << s(page);
    // The title is HTML-escaped, and its #rules# tag stays as text rather than being replaced.
    EXPECT_TRUE(page.contains(QStringLiteral("&quot;&gt;&lt;img src=x onerror=alert(1)&gt; #rules#")));
    EXPECT_FALSE(page.contains(QStringLiteral("</script><script>alert(1)")));
    EXPECT_TRUE(page.contains(QStringLiteral("team[3]=\"Bad\\\"\\u003C/script\\u003E")));
    // The field name lands in the required-field alert with its quotes escaped.
    EXPECT_TRUE(page.contains(QStringLiteral("alert(\"Name\\\"); alert(2); (\\\" is a required field\")")));
    // Values are never searched for tags: the rules keep theirs as typed.
    EXPECT_TRUE(page.contains(QStringLiteral("<p>Rules #pool_title#</p>")));
    // The default pool has the First Four flag set (see the Initialize test), so the page switches
    // that code on.
    EXPECT_TRUE(page.contains(QStringLiteral("usingFirstFour = true; var firstFourStr=\",")));
}

TEST_F(WebFormTest, InputRowsAndChecksFollowTheBoxes) {
    FileClass fc;
    // Fields 0 to 6 get the names F0 to F6.
    for (int i = 0; i <= 6; ++i)
        fc.SetString(QStringLiteral("Entry Field Name ") + QString::number(i),
                     QStringLiteral("F") + QString::number(i));
    WebFormControls c;
    // Fields 0, 1 and 3 are included and 0, 1 and 5 are required, so field 5 is required without
    // being included.
    c.include = {true, true, false, true, false, false, false};
    c.required = {true, true, false, false, false, true, false};
    c.confirmEmail = true;
    const QString rows = WebFormBuilder::Get_Input_Fields(c, fc);
    // The Confirm Email row, which confirmEmail adds, follows F1 with the same white background;
    // F3 then goes back to the coloured one.
    const QStringList classes = {QStringLiteral("class=\"fld_bk_clr\"><td nowrap>F0"),
                                 QStringLiteral("class=\"fld_bk_wht\"><td nowrap>F1"),
                                 QStringLiteral("class=\"fld_bk_wht\"><td nowrap>Confirm Email"),
                                 QStringLiteral("class=\"fld_bk_clr\"><td nowrap>F3")};
    qsizetype at = 0;
    for (const QString &part : classes) {
        // Each search starts at the previous hit, so the parts must appear in this order.
        at = rows.indexOf(part, at);
        EXPECT_GE(at, 0) << s(part);
    }
    // A required field that is not included gets neither a row nor a check.
    EXPECT_FALSE(rows.contains(QStringLiteral("field5")));
    const QString checks = WebFormBuilder::Get_Error_Message(c, fc);
    // The email check leads the script, since validateEmail is on here until it is turned off
    // below.
    EXPECT_TRUE(checks.startsWith(QStringLiteral("if (!validEmail())")));
    EXPECT_TRUE(checks.contains(QStringLiteral("document.Web_Entry.field1.value==''")));
    EXPECT_FALSE(checks.contains(QStringLiteral("field5")));
    c.validateEmail = false;
    c.required = {};
    // With no email check and nothing required, no script is produced at all.
    EXPECT_TRUE(WebFormBuilder::Get_Error_Message(c, fc).isEmpty());
}

TEST_F(WebFormTest, ScriptFilesAndSharedFormsKeepToTheirFolderAndAddresses) {
    const struct {
        const char *address, *name;
    } names[] = {{"/cgi-bin/SendMail_WebEntry.php", "SendMail_WebEntry.php"},
                 {"mail.asp", "mail.asp"},
                 {"http://x.org/cgi/", ""},
                 {"", ""}};
    // suggestedName keeps the last part of an address's path, and gives an empty name for an
    // address ending in a slash or for an empty one.
    for (const auto &row : names)
        EXPECT_EQ(s(WebFormFiles::suggestedName(QString::fromLatin1(row.address))), row.name);
    EXPECT_EQ(s(WebFormFiles::managerAddress(QStringLiteral("a@x.org, b@y.org"))), "a@x.org,b@y.org");
    // managerAddress removes the space after commas, and rejects a header line break, an address
    // literal or a quoted local part by returning empty.
    EXPECT_TRUE(WebFormFiles::managerAddress(QStringLiteral("a@x.org\r\nBcc: c@z.org")).isEmpty());
    EXPECT_TRUE(WebFormFiles::managerAddress(QStringLiteral("a@[127.0.0.1]")).isEmpty());
    EXPECT_TRUE(WebFormFiles::managerAddress(QStringLiteral("\"a\"@x.org")).isEmpty());
    const QString php = WebFormFiles::PHPscript(QStringLiteral("boss@example.org"));
    // The manager address is written into a single-quoted PHP string.
    EXPECT_TRUE(php.contains(QStringLiteral("$manager = 'boss@example.org';")));
    // An apostrophe is part of an address, and stays inside the script's string.
    EXPECT_TRUE(WebFormFiles::PHPscript(QStringLiteral("o'neil@x.org"))
                    .contains(QStringLiteral("$manager = 'o\\'neil@x.org';")));
    const QString asp =
        WebFormFiles::ASPscript(QStringLiteral("mail \"x\"\r\n.org"), QStringLiteral("boss@example.org"));
    // In the ASP constant, quotes are doubled, the line break is removed, and the #MailServer# tag
    // is fully replaced.
    EXPECT_TRUE(asp.contains(QStringLiteral("Const MailServer = \"mail \"\"x\"\".org\"")));
    EXPECT_TRUE(asp.contains(QStringLiteral("Const ManagerEmail = \"boss@example.org\"")));
    EXPECT_FALSE(asp.contains(QStringLiteral("#MailServer#")));

    // sharedFormNames refuses any name with a folder part; a plain name gives the form and its _ff
    // twin.
    EXPECT_TRUE(WebFormFiles::sharedFormNames(QStringLiteral("../evil.php")).isEmpty());
    EXPECT_TRUE(WebFormFiles::sharedFormNames(QStringLiteral("a/b.php")).isEmpty());
    EXPECT_EQ(WebFormFiles::sharedFormNames(QStringLiteral("Form.php")),
              (QStringList{QStringLiteral("Form.php"), QStringLiteral("Form_ff.php")}));

    auto doc = pool();
    doc->changeSettings([](FileClass &fc) {
        fc.SetString(QStringLiteral("Web Entry Form Shared URL"),
                     QStringLiteral("WebEntryForm_2014_Men.php"));
        fc.SetBoolean(QStringLiteral("Web Entry Form Template Horizontal"), true);
        fc.SetBoolean(QStringLiteral("WebEntry Include Field 3"), true);
    });
    WebEntryForm form;
    form.Initialize(*doc);
    form.setText(WebEntryForm::Text::Title, QStringLiteral("My Pool"));
    // Lists every key with its value, to compare the store before and after the files are written.
    auto snapshot = [&] {
        QStringList all;
        for (const QString &key : doc->store().Keys())
            all << key + u'=' + doc->store().GetString(key, QString());
        return all;
    };
    const QStringList before = snapshot();
    QTemporaryDir dir;
    // Writing the shared forms must leave the store and the form's controls as they were, even
    // though the written form differs from them: it leaves out field 3 and posts to the Secure
    // script.
    const WebFormFiles::SharedResult result =
        WebFormFiles::GeneratePHPWebEntryFiles(*doc, form, dir.path(), [] { return true; });
    EXPECT_TRUE(result.error.isEmpty()) << s(result.error);
    ASSERT_EQ(result.written.size(), 2);
    // The second written file is the one with the First Four code switched on.
    QFile first(result.written.at(1));
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    const QByteArray bytes = first.readAll();
    // The shared form prints the title from its query string through htmlspecialchars.
    EXPECT_TRUE(bytes.contains("htmlspecialchars($_GET['title']"));
    EXPECT_TRUE(bytes.contains("usingFirstFour = true;"));
    EXPECT_FALSE(bytes.contains("field3"));
    EXPECT_TRUE(bytes.contains("php/database/SendMail_WebEntry_Secure.php"));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(form.controls().method, 1);
    EXPECT_TRUE(form.controls().include[3]);
}

// The ASP script (no ASP server here to run it) checks an entrant's address
// with its pattern and the two lengths: together they take what the
// program's rule takes.
TEST_F(WebFormTest, TheAspScriptTakesTheAddressesOfTheProgramsRule) {
    const QString asp = Resources::text(WebFormFiles::kAspTemplate);
    const QRegularExpressionMatch constant =
        QRegularExpression(QStringLiteral("Const EmailPattern = \"([^\"]+)\"")).match(asp);
    ASSERT_TRUE(constant.hasMatch());
    ASSERT_TRUE(asp.contains(
        QStringLiteral("ValidEmail = Len(value) <= 254 And InStr(value, \"@\") <= 65 And re.Test(value)")));
    // The pattern is taken out of the script's text and run with Qt's regular-expression engine.
    const QRegularExpression pattern(constant.captured(1));
    ASSERT_TRUE(pattern.isValid());
    for (const QString &address : emailAddressCases()) {
        const qsizetype at = address.indexOf(u'@') + 1; // InStr: 1-based, 0 for none
        // Mirrors the script's test: at most 254 characters, the @ within the first 65, and a
        // pattern match.
        const bool taken = address.size() <= 254 && at <= 65 && pattern.match(address).hasMatch();
        // Every listed case must get the same verdict as EmailAddress::isValid.
        EXPECT_EQ(taken, EmailAddress::isValid(address)) << s(address);
    }
}

// The field a form posts names each play-in team that plays right after the
// team of the slot its game is played for, so that the server knows which
// play-in games are played; a game the pool does not play (an empty target, a
// slot an earlier game takes, a setting not of four numbers) is left out.
TEST_F(WebFormTest, TheFieldNamesThePlayInGamesThePoolPlays) {
    const struct {
        const char *setting;
        bool firstFour;     // the form's First Four flag
        QList<int> targets; // the slot each of teams 65-68 follows, 0 for none
    } rows[] = {
        {"18,34,38,42", true, {18, 34, 38, 42}},
        {",20,,", true, {0, 20, 0, 0}},
        {"6,,34,", true, {6, 0, 34, 0}},
        {",,,64", true, {0, 0, 0, 64}},
        {"6,6,34,50", true, {6, 0, 34, 50}},
        {"6,22", true, {0, 0, 0, 0}},
        {",,,", true, {0, 0, 0, 0}},
        {"18,34,38,42", false, {0, 0, 0, 0}},
    };
    // One pool is reused, and each row rewrites the setting before the field is built.
    auto doc = pool();
    for (const auto &row : rows) {
        doc->changeSettings([&](FileClass &fc) {
            fc.SetString(QStringLiteral("First Four Next Team Indexes"), QLatin1String(row.setting));
        });
        QStringList expected;
        // The expected list holds slots 1 to 64 in order, each followed by the play-in teams 65 to
        // 68 that target it; "18,34,38,42" gives ...18,65,19,...,34,66,...
        for (int slot = 1; slot <= 64; ++slot) {
            expected << QString::number(slot);
            for (int j = 0; j < 4; ++j)
                if (row.targets.at(j) == slot)
                    expected << QString::number(65 + j);
        }
        EXPECT_EQ(s(WebFormBuilder::fieldTeams(*doc, row.firstFour)), s(expected.join(u',')))
            << row.setting << (row.firstFour ? " on" : " off");
    }
}

TEST_F(WebFormTest, MailScriptsSendTheEntrantOnlyToThePageFixedWhenMade) {
    // Each row is a typed page and the address fixed into both scripts. Spaces around the address
    // are trimmed, and a javascript: address, one holding a double or single quote, or one with an
    // inner space gives an empty page.
    const struct {
        const char *page;
        const char *fixed;
    } rows[] = {{"http://pool.example/thanks.html?x=1&y=2", "http://pool.example/thanks.html?x=1&y=2"},
                {" https://pool.example/ ", "https://pool.example/"},
                {"javascript:alert(1)", ""},
                {"http://pool.example/\"+Response.Redirect(\"http://evil.example/", ""},
                {"http://pool.example/';header('Location: http://evil.example/');'", ""},
                {"http://pool.example/a b", ""},
                {"", ""}};
    for (const auto &row : rows) {
        const QString page = QString::fromUtf8(row.page);
        const QString php = WebFormFiles::PHPscript(QStringLiteral("boss@example.org"), page);
        // PHP gets the page in a single-quoted string, ASP in a double-quoted constant.
        EXPECT_TRUE(php.contains(QStringLiteral("$redirectPage = '%1';").arg(QLatin1String(row.fixed))))
            << row.page;
        const QString asp =
            WebFormFiles::ASPscript(QStringLiteral("mail.example"), QStringLiteral("boss@example.org"), page);
        EXPECT_TRUE(asp.contains(QStringLiteral("Const RedirectPage = \"%1\"").arg(QLatin1String(row.fixed))))
            << row.page;
        // Neither script reads a posted page.
        EXPECT_FALSE(php.contains(QStringLiteral("'redirect'")));
        EXPECT_FALSE(asp.contains(QStringLiteral("\"redirect\"")));
    }
}

} // namespace
