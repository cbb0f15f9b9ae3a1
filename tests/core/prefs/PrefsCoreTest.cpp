// The pool settings table and its defaults, the OK checks of the preferences,
// the payout list, the internet settings and the scoring values, without a window.
#include <QDir>
#include <QFile>
#include <QPair>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "core/model/PoolSettings.h"
#include "core/pool/PoolDocument.h"
#include "core/pool/PoolFixtures.h"
#include "core/pool/PoolReportPool.h"
#include "core/prefs/PayoutListModel.h"
#include "core/prefs/PrefsOk.h"
#include "core/prefs/ProxySettings.h"
#include "core/prefs/ScoringPrefs.h"
#include "core/print/BracketPrintPage.h"
#include "core/reports/ReportManager.h"
#include "core/store/FileClass.h"
#include "core/webdb/MakerServer.h"
#include "support/ScriptedPrompter.h"
#include "support/TestPaths.h"

namespace {

// Takes the application's default preferences text, removes every LF from it and parses the rest
// into a store, which the next test compares key by key with what the settings table writes.
FileClass shippedDefaults() {
    QString text = PoolDocument::defaultPreferencesText();
    text.remove(u'\n');
    return FileClass(text, nullptr, false);
}

// Only keys the table writes are compared, so a key present in the shipped text alone passes. A
// setting whose page is None gets no row in the expected store.
TEST(PoolSettingsTable, TheShippedDefaultsHoldEveryKeyWithTheTablesValue) {
    const FileClass shipped = shippedDefaults();
    FileClass table;
    for (const PoolSettings::Setting &s : PoolSettings::all())
        if (s.page != PoolSettings::Page::None) // kept by other windows, absent from a new pool
            PoolSettings::writeDefault(table, s);
    // The shipped store is read with "<absent>" as its fallback, so a key the shipped text lacks
    // differs from any value the table wrote. The table side always holds the key, because it
    // comes from the table's own Keys().
    QStringList wrong;
    for (const QString &key : table.Keys())
        if (shipped.GetString(key, QStringLiteral("<absent>")) != table.GetString(key, QString()))
            wrong << key;
    // On failure this prints the expected lines with CR turned into LF, so they can be compared
    // line by line with the shipped text.
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'|').toStdString() << "\nexpected lines:\n"
                                 << table.WriteDataString().replace(u'\r', u'\n').toStdString();
    // No key twice, and every key found again by its name in any letter case.
    for (const PoolSettings::Setting &s : PoolSettings::all())
        EXPECT_EQ(PoolSettings::find(QString::fromLatin1(s.key).toUpper()), &s) << s.key;
}

// all() and families() list every row written in the table once: a row left
// out would make nothing stale and get no default, and nothing else would
// notice.
TEST(PoolSettingsTable, TheListsHoldEveryRowOfTheTable) {
    // The settings source is read as plain text, so the table's rows are counted as written rather
    // than through the lists the code builds from them.
    QFile source(QDir(TestPaths::sourceDir()).filePath(QStringLiteral("src/core/model/PoolSettings.cpp")));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly | QIODevice::Text)) << source.fileName().toStdString();
    const QString table = QString::fromUtf8(source.readAll());
    // A row begins {"Key", T::…; a family {"Prefix", "Suffix", first, …
    const auto written = [&table](const QString &pattern) {
        // Each match gives capture 1 joined to capture 2. The list is sorted so that two lists can
        // be compared as multisets.
        QStringList found;
        QRegularExpressionMatchIterator it = QRegularExpression(pattern).globalMatch(table);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            found << m.captured(1) + m.captured(2);
        }
        found.sort();
        return found;
    };
    // A plain row is a quoted key followed by T:: or Type::. The empty group () gives every match
    // a second capture that is always empty, so the shared lambda yields the key alone.
    const QStringList rows = written(QStringLiteral(R"re(\{"([^"]+)",\s*()(?:T|Type)::)re"));
    // A family row opens with two quoted strings and then a whole number, which may be negative,
    // followed by a comma. Its name is prefix plus suffix, so {"A", "B", 1, yields "AB".
    const QStringList familyRows = written(QStringLiteral(R"re(\{"([^"]+)",\s*"([^"]*)",\s*-?\w+\s*,)re"));
    // These floors fail the test if a pattern stops matching the source's layout. Without them,
    // two empty lists would agree and nothing would be checked.
    ASSERT_GT(rows.size(), 100);
    ASSERT_GT(familyRows.size(), 5);

    // The family names are built the same way as from the source, prefix followed by suffix, so
    // they can be compared with the second pattern's matches.
    QStringList listed;
    for (const PoolSettings::Setting &s : PoolSettings::all())
        listed << QString::fromUtf8(s.key);
    listed.sort();
    QStringList listedFamilies;
    for (const PoolSettings::Family *f : PoolSettings::families())
        listedFamilies << QString::fromUtf8(f->prefix) + QString::fromUtf8(f->suffix);
    listedFamilies.sort();
    // What one list holds more often than the other, by name.
    const auto beyond = [](QStringList more, const QStringList &than) {
        for (const QString &name : than)
            more.removeOne(name);
        return more.join(QStringLiteral(", ")).toStdString();
    };
    // The comparison runs in both directions, so a row missing from all() and a key that all()
    // lists twice each fail on their own.
    EXPECT_EQ(beyond(rows, listed), "") << "rows of the table that all() leaves out";
    EXPECT_EQ(beyond(listed, rows), "") << "keys all() lists more often than the table has rows for them";
    EXPECT_EQ(beyond(familyRows, listedFamilies), "") << "families that families() leaves out";
    EXPECT_EQ(beyond(listedFamilies, familyRows), "") << "families listed more often than written";
}

// A setting read as its type: the table's default while the pool lacks it,
// else what was stored under its key; a list keeps the caller's values when
// its stored count cannot be trusted.
TEST(PoolSettingsTable, TypedSettingsReadTheirDefaultOrWhatIsStored) {
    // An empty store holds no keys, so every typed get returns the table's default, including the
    // list defaults.
    FileClass store;
    EXPECT_EQ(PoolSettings::payoutPlaces.get(store), 5);
    EXPECT_EQ(PoolSettings::printHeaderMargin.get(store), 0.5);
    EXPECT_TRUE(PoolSettings::verifyBrackets.get(store));
    EXPECT_EQ(PoolSettings::webPoolTitle.get(store), "Tallyhouse Madness 2014");
    EXPECT_EQ(PoolSettings::scoringBasic.get(store), (QList<double>{0, 5, 10, 20, 30, 40, 50}));
    EXPECT_TRUE(PoolSettings::reportsCompareIdArray.get(store).isEmpty());

    // A typed set writes under the setting's name, so a plain integer read of "Payout Places" sees
    // it. A list of integers, negative ones included, reads back as it was stored.
    PoolSettings::payoutPlaces.set(store, 3);
    PoolSettings::reportsCompareIdArray.set(store, {4, -1});
    EXPECT_EQ(store.GetInteger(QStringLiteral("Payout Places"), 0), 3);
    EXPECT_EQ(PoolSettings::reportsCompareIdArray.get(store), (QList<qint32>{4, -1}));

    // The stored element count is set far too large. read then refuses it, leaves the caller's
    // list {1} untouched and reports a problem text.
    store.SetString(QStringLiteral("Payout Percentages NElements"), QStringLiteral("99999999"));
    QList<double> values{1};
    QString problem;
    EXPECT_FALSE(PoolSettings::payoutPercentages.read(store, values, &problem));
    EXPECT_EQ(values, QList<double>{1});
    EXPECT_FALSE(problem.isEmpty());

    // The setting a stored key belongs to: a list's count and elements are its own.
    const struct {
        const char *key;
        const PoolSettings::Setting *owner;
    } owners[] = {{"scoring: basic", PoolSettings::find(QStringLiteral("Scoring: Basic"))},
                  {"Scoring: Basic(3)", PoolSettings::find(QStringLiteral("Scoring: Basic"))},
                  {"Scoring: Basic NElements", PoolSettings::find(QStringLiteral("Scoring: Basic"))},
                  {"Tiebreaker(1)", nullptr},
                  {"Pool Entries(1)", nullptr},
                  {"webentry title", PoolSettings::find(QStringLiteral("WebEntry Title"))},
                  {"Region Names", nullptr}};
    for (const auto &o : owners)
        EXPECT_EQ(PoolSettings::owner(QLatin1String(o.key)), o.owner) << o.key;
}

// Every reader of a setting the pool lacks gets the table's default: the
// row's, or the reader's own where the table holds one ("Web Pool Title": the
// preferences show "Tallyhouse Madness 2014", printed brackets print
// "Tallyhouse 2014", report pages fill in an empty title). Once the key is
// written, every reader reads it.
TEST(PoolSettingsTable, EveryReaderOfAnAbsentSettingGetsTheTablesDefault) {
    // The title and the proxy port are deleted and a proxy type is set. Every reader below must
    // then fall back to the table, each with the default the test expects.
    ScriptedPrompter prompter;
    PoolDocument doc(prompter);
    doc.OpenNewFile(PoolFixtures::teamsText(QStringLiteral("Teams_2014_Men")));
    doc.changeSettings([](FileClass &s) {
        s.DeletePref(QStringLiteral("Web Pool Title"));
        s.DeletePref(QStringLiteral("HTTP Proxy Port"));
        s.SetInteger(QStringLiteral("Proxy Connection Type"), 1);
    });
    PoolReportPool reportPool(doc);
    ReportManager reports(reportPool, prompter);
    // The title flag is turned on so that #web_title# in the page is replaced. With no title
    // stored, the replacement is empty and only "<p>" remains.
    reports.PrefDisplayWebTitle = true;
    const QString page = QStringLiteral("<h1>#web_title#</h1>");
    EXPECT_EQ(PoolSettings::webPoolTitle.get(doc.store()), "Tallyhouse Madness 2014");
    EXPECT_EQ(BracketPrintPage::Pool::fromDocument(doc).poolTitle, "Tallyhouse 2014");
    EXPECT_EQ(reports.GetTitleAndDateString(page).toStdString(), "<h1><p></h1>");
    // The two proxy readers return the same default port, one as text and the other as an integer.
    EXPECT_EQ(ProxySettings::load(doc.store()).port, "25");
    EXPECT_EQ(MakerServer::proxy(doc.store()).port, 25);

    // After the title is written through the typed setting, both the printed bracket and the
    // report page read it instead of their own defaults.
    doc.changeSettings(
        [](FileClass &s) { PoolSettings::webPoolTitle.set(s, QStringLiteral("Office Pool")); });
    EXPECT_EQ(BracketPrintPage::Pool::fromDocument(doc).poolTitle, "Office Pool");
    EXPECT_EQ(reports.GetTitleAndDateString(page).toStdString(), "<h1>Office Pool<p></h1>");
}

// A pool opened from the 2014 team list is checked for the default keys a new pool carries, and
// then scored once.
TEST(PoolSettingsTable, ANewPoolHoldsTheDefaultsAndScoresItsBrackets) {
    ScriptedPrompter prompter;
    PoolDocument doc(prompter);
    doc.OpenNewFile(PoolFixtures::teamsText(QStringLiteral("Teams_2014_Men")));
    const FileClass &fc = doc.store();
    EXPECT_EQ(fc.GetString(QStringLiteral("Web Pool Title"), QString()), "Tallyhouse Madness 2014");
    EXPECT_EQ(fc.GetInteger(QStringLiteral("Payout Places"), 0), 5);
    QList<double> basic;
    fc.GetArrayDouble(QStringLiteral("Scoring: Basic"), basic);
    EXPECT_EQ(basic, (QList<double>{0, 5, 10, 20, 30, 40, 50}));
    EXPECT_TRUE(fc.GetBoolean(QStringLiteral("Entry Field Mult Lines 5"), false));
    EXPECT_FALSE(fc.GetBoolean(QStringLiteral("Entry Field Mult Lines 4"), true));
    EXPECT_EQ(fc.GetString(QStringLiteral("Entry Field Name 6"), QString()), "Smack");
    // Proxy settings count as not chosen until they are stored, as the test of ProxySettings
    // shows.
    EXPECT_FALSE(ProxySettings::chosen(fc)); // asked before the first request

    // The entry picks team 1 in game 1 and team 4 in game 2, while the results have team 1 and
    // team 3. Only game 1 matches, which gives 5, the value after the leading 0 in the default
    // Basic list.
    const int e = doc.AddEntry(QStringLiteral("Alice"));
    doc.SetPick(e, 1, 1);
    doc.SetPick(e, 2, 4);
    doc.SetPick(0, 1, 1);
    doc.SetPick(0, 2, 3);
    doc.rescore();
    EXPECT_DOUBLE_EQ(doc.entries()[e].score, 5); // one correct first-round pick
}

TEST(PoolSettingsTable, ConversionsOfTheFields) {
    // A comma is not read as a decimal point, so "0,75" stops at its leading 0. "25rows" gives its
    // leading 25.
    EXPECT_EQ(PoolSettings::leadingNumber(QStringLiteral("0,75")), 0);
    EXPECT_EQ(PoolSettings::leadingWhole(QStringLiteral("25rows")), 25);
    EXPECT_EQ(PoolSettings::numberText(0.5), "0.5");
    using Dims = QPair<QString, QString>;
    // Dimensions are split at the comma, and a missing height comes back empty. Joining keeps the
    // trailing comma even when the height is empty.
    EXPECT_EQ(PoolSettings::splitDimensions(QStringLiteral("1000,750")),
              Dims(QStringLiteral("1000"), QStringLiteral("750")));
    EXPECT_EQ(PoolSettings::splitDimensions(QStringLiteral("800")), Dims(QStringLiteral("800"), QString()));
    EXPECT_EQ(PoolSettings::joinDimensions(QStringLiteral("800"), QString()), "800,");
    // The extension ends file names of the site: only the two plain ones pass.
    const QPair<const char *, const char *> extensions[] = {
        {".htm", ".htm"}, {".HTML", ".HTML"}, {"/../../x.htm", ".htm"}, {".php", ".htm"}, {"", ".htm"}};
    // ".htm" and ".HTML" pass unchanged. A path, another extension or an empty text each become
    // ".htm".
    for (const auto &[stored, used] : extensions)
        EXPECT_EQ(PoolSettings::webReportsExtension(QLatin1String(stored)), QLatin1String(used)) << stored;
}

// This holds one typed Payout Places text, the expected message, the text the field is reset to
// and the parsed count. The reset text is empty and the count set when the text is accepted, and
// the count is 0 when it is refused.
struct PlacesCase {
    const char *text;
    const char *message; // "" when accepted
    const char *fieldText;
    int places;
};

// Only 0 (or no number) and counts that leave no place are refused, and counts
// beyond what the list can hold; a pool's entries do not limit its places.
TEST(PrefsOk, PayoutPlacesAreCheckedForZeroAndTheListsSize) {
    // Text with no number counts as zero. A fraction below 1 is refused, but "2.5" is accepted as
    // 2. Above 1000 the field is reset to "1000".
    const PlacesCase cases[] = {
        {"", "Payout Places can not be blank or zero.", "1", 0},
        {"0", "Payout Places can not be blank or zero.", "1", 0},
        {"abc", "Payout Places can not be blank or zero.", "1", 0},
        {"-2", "Payout Places must be a whole number of at least 1.", "1", 0},
        {"0.5", "Payout Places must be a whole number of at least 1.", "1", 0},
        {"2.5", "", "", 2},
        {"6", "", "", 6},
        {"10", "", "", 10},
        {"1001", "Payout Places can not be more than 1000.", "1000", 0},
        {"1000", "", "", 1000},
    };
    for (const PlacesCase &c : cases) {
        const PrefsOk::PlacesCheck check = PrefsOk::checkPlaces(QLatin1String(c.text));
        EXPECT_EQ(check.message, QLatin1String(c.message)) << c.text;
        EXPECT_EQ(check.fieldText, QLatin1String(c.fieldText)) << c.text;
        EXPECT_EQ(check.places, c.places) << c.text;
    }
}

// Each case fixes the places text, the email and internet outcomes and the answer to the email
// prompt. It then checks where run stops, the page it sends the user to, the messages shown and
// whether the internet step ran.
TEST(PrefsOk, TheChecksRunInOrderAndStopWhereTheySay) {
    struct Case {
        const char *places;
        bool emailGood;
        int emailAnswer; // Fix = kAction, Ignore = kCancel
        bool internetGood;
        PrefsOk::Stop stop;
        int page;
        QStringList messages;
        bool internetAsked;
    };
    // Bad places stop before either prompt. Bad email with Fix stops on page 7, while Ignore goes
    // on to the internet step. A failing internet step stops on page 8. When all steps pass,
    // nothing is shown.
    const Case cases[] = {
        {"0",
         false,
         Prompter::kAction,
         false,
         PrefsOk::Stop::Places,
         -1,
         {QStringLiteral("Payout Places can not be blank or zero.")},
         false},
        {"5",
         false,
         Prompter::kAction,
         true,
         PrefsOk::Stop::Email,
         7,
         {QStringLiteral("Incorrect Email Settings")},
         false},
        {"5",
         false,
         Prompter::kCancel,
         true,
         PrefsOk::Stop::None,
         -1,
         {QStringLiteral("Incorrect Email Settings")},
         true},
        {"5",
         true,
         Prompter::kAction,
         false,
         PrefsOk::Stop::Internet,
         8,
         {QStringLiteral("Internet Settings: Missing Field.")},
         true},
        {"5", true, Prompter::kAction, true, PrefsOk::Stop::None, -1, {}, true},
    };
    for (const Case &c : cases) {
        ScriptedPrompter prompter;
        // The queued answer is used only by the email prompt. In cases where email passes or
        // places fail, it is never taken.
        prompter.queueAnswer(c.emailAnswer);
        bool internetAsked = false;
        PrefsOk::Steps steps;
        steps.placesText = QLatin1String(c.places);
        // The reason is always set, but it only shows as the prompt's explanation when the email
        // step fails.
        steps.saveEmail = [&c](QString &reason) {
            reason = QStringLiteral("All required fields must be filled in.");
            return c.emailGood;
        };
        // The internet lambda records that it was called, which tells whether run reached this
        // step after an earlier one failed or was ignored.
        steps.saveInternet = [&](QString &message, QString &explanation) {
            internetAsked = true;
            message = ProxySettings::kMissingMessage;
            explanation = ProxySettings::kMissingExplanation;
            return c.internetGood;
        };
        const PrefsOk::Outcome outcome = PrefsOk::run(steps, prompter);
        EXPECT_EQ(outcome.stop, c.stop) << c.places;
        EXPECT_EQ(outcome.page, c.page);
        QStringList shown;
        for (const PromptRequest &r : prompter.shown())
            shown << r.message;
        EXPECT_EQ(shown, c.messages);
        EXPECT_EQ(internetAsked, c.internetAsked);
        if (c.stop == PrefsOk::Stop::Email) {
            EXPECT_EQ(prompter.shown().at(0).actionCaption, "Fix");
            EXPECT_EQ(prompter.shown().at(0).cancelCaption, "Ignore");
            EXPECT_EQ(prompter.shown().at(0).explanation, "All required fields must be filled in.");
        }
    }
}

// 1000 by 750 passes. An empty height, zero, exponent notation, a value too large and a fraction
// are each refused.
TEST(PrefsOk, PopupDimensionsAreWholeNumbersInRange) {
    EXPECT_TRUE(PrefsOk::checkPopupDimensions(QStringLiteral("1000"), QStringLiteral("750")).isEmpty());
    const QPair<const char *, const char *> refused[] = {
        {"1000", ""}, {"0", "750"}, {"1e3", "750"}, {"800", "99999"}, {"8.5", "750"}};
    for (const auto &[w, h] : refused)
        EXPECT_FALSE(PrefsOk::checkPopupDimensions(QLatin1String(w), QLatin1String(h)).isEmpty()) << w << h;
}

// Growing the list from 3 to 5 rows keeps the first three percentages and adds zeros, which show
// as empty text. Shrinking drops rows from the end. A negative count gives no rows, and a huge
// count is capped at kMostRows.
TEST(PayoutList, RowsGrowAndShrinkKeepingTheirPercentages) {
    PayoutListModel list;
    list.changePayouts(QStringLiteral("3"));
    list.setPercentages({60, 30, 10});
    list.changePayouts(QStringLiteral("5"));
    EXPECT_EQ(list.rowCount(), 5);
    EXPECT_EQ(list.data(list.index(3, 0)).toString(), "4th");
    EXPECT_EQ(list.data(list.index(4, 1)).toString(), "");
    EXPECT_EQ(list.percentages(), (QList<double>{60, 30, 10, 0, 0}));
    list.changePayouts(QStringLiteral("2"));
    EXPECT_EQ(list.percentages(), (QList<double>{60, 30}));
    EXPECT_DOUBLE_EQ(list.SumColumn(1), 90);
    list.changePayouts(QStringLiteral("-4"));
    EXPECT_EQ(list.rowCount(), 0);
    EXPECT_EQ(list.SumColumn(1), 0);
    list.changePayouts(QStringLiteral("99999999"));
    EXPECT_EQ(list.rowCount(), PayoutListModel::kMostRows);
    EXPECT_FALSE(list.flags(list.index(0, 0)) & Qt::ItemIsEditable);
    // The percentage column accepts any text, and "x" is stored as 0. The place column is not
    // editable.
    EXPECT_TRUE(list.setData(list.index(0, 1), QStringLiteral("x")));
    EXPECT_EQ(list.percentages().at(0), 0);
}

TEST(PayoutList, OrdinalSuffixes) {
    // 11, 12 and 13 take "th", as do 111 and 112. Other numbers take their suffix from the last
    // digit, as 101 takes "st".
    const QPair<const char *, const char *> cases[] = {
        {"1", "st"},  {"2", "nd"},   {"3", "rd"},   {"4", "th"},   {"10", "th"},
        {"11", "th"}, {"12", "th"},  {"13", "th"},  {"21", "st"},  {"22", "nd"},
        {"23", "rd"}, {"101", "st"}, {"111", "th"}, {"112", "th"}, {"1000", "th"}};
    for (const auto &[n, suffix] : cases)
        EXPECT_EQ(PayoutListModel::getSuffix(QLatin1String(n)), QLatin1String(suffix)) << n;
}

TEST(ProxySettings, ChecksAndStoredForm) {
    struct Case {
        int type;
        const char *address;
        const char *port;
        const char *message;
    };
    // Type 0 needs no fields. Type 1 needs an address that is not blank, spaces included, and a
    // port that is neither 0 nor 70000.
    const Case cases[] = {
        {0, "", "", ""},
        {1, "proxy.example", "3128", ""},
        {1, "", "3128", "Internet Settings: Missing Field."},
        {1, "   ", "3128", "Internet Settings: Missing Field."},
        {1, "proxy.example", "", "Internet Settings: Missing Field."},
        {1, "proxy.example", "0", "Internet Settings: Incorrect Port."},
        {1, "proxy.example", "70000", "Internet Settings: Incorrect Port."},
    };
    for (const Case &c : cases) {
        ProxySettings s;
        s.type = c.type;
        s.address = QLatin1String(c.address);
        s.port = QLatin1String(c.port);
        EXPECT_EQ(s.validate().first, QLatin1String(c.message)) << c.address << c.port;
    }
    // An empty store loads type 0 with port "25".
    FileClass store;
    EXPECT_EQ(ProxySettings::load(store).port, "25");
    EXPECT_EQ(ProxySettings::load(store).type, 0);
    // Storing removes every whitespace character from the address, so " proxy .example\t" becomes
    // "proxy.example". The port is written as an integer, and the settings then count as chosen.
    ProxySettings s;
    s.type = 1;
    s.address = QStringLiteral(" proxy .example\t");
    s.port = QStringLiteral("8080");
    s.store(store);
    EXPECT_TRUE(ProxySettings::chosen(store));
    EXPECT_EQ(store.GetString(PoolSettings::httpProxyAddress.name(), QString()), "proxy.example");
    EXPECT_EQ(store.GetInteger(PoolSettings::httpProxyPort.name(), 0), 8080);
    // A stored type of 2 loads as 1.
    store.SetInteger(PoolSettings::proxyConnectionType.name(), 2);
    EXPECT_EQ(ProxySettings::load(store).type, 1);
}

// Defaults load from an empty store. A stored list shorter than seven entries is padded with
// zeros, so {1, 2} becomes {1, 2, 0, 0, 0, 0, 0}. A stored tiebreaker of 9 loads as 3. applyTables
// writes the tiebreaker and the first-place flag back.
TEST(ScoringPrefs, LoadsWithDefaultsAndRepairsStoredValues) {
    FileClass store;
    ScoringPrefs p = ScoringPrefs::load(store);
    EXPECT_EQ(p.tables[ScoringPrefs::Basic], (QList<double>{0, 5, 10, 20, 30, 40, 50}));
    EXPECT_EQ(p.tables[ScoringPrefs::EveryUpset], QList<double>(7, 0.0));
    EXPECT_TRUE(p.switches[ScoringPrefs::Basic]);
    EXPECT_FALSE(p.switches[ScoringPrefs::SeedWeights]);
    store.SetArrayDouble(QStringLiteral("Scoring: Every Upset"), {1, 2});
    store.SetInteger(QStringLiteral("Tiebreaker"), 9);
    p = ScoringPrefs::load(store);
    EXPECT_EQ(p.tables[ScoringPrefs::EveryUpset], (QList<double>{1, 2, 0, 0, 0, 0, 0}));
    EXPECT_EQ(p.tiebreaker, 3);
    p.tiebreaker = 2;
    p.tieFirstPlace = true;
    p.applyTables(store);
    EXPECT_EQ(store.GetInteger(QStringLiteral("Tiebreaker"), 0), 2);
    EXPECT_TRUE(store.GetBoolean(QStringLiteral("Tiebreaker First Place"), false));
}

} // namespace
