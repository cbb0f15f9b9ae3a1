/*
 * Tests small policies of the core library. It covers splitting, cycling through and reading the
 * styled tips text; when the notice about outdated pool teams shows; which addresses count as on
 * the documentation site; and which URLs the page viewer may load. Only the documentation test
 * changes shared state: it sets the MakerServer base URL and clears it again at its end.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <limits>

#include "core/app/DocumentationSite.h"
#include "core/app/TipsText.h"
#include "core/app/ViewerPolicy.h"
#include "core/model/PoolSettings.h"
#include "core/resources/ResourceText.h"
#include "core/store/FileClass.h"
#include "core/teams/TeamsNotice.h"
#include "core/webdb/MakerServer.h"

namespace {

// Wraps text in a minimal StyledQuestion document with one SectionText run, so split results can
// be compared with exact tips.
QString tip(const QString &text) {
    return QStringLiteral("<?xml version=\"1.0\"?><StyledQuestion><SectionText Font=\"Arial\" Size=\"12\" "
                          "Color=\"000080\" Bold=\"True\" Italic=\"False\" Underline=\"false\">") +
           text + QStringLiteral("</SectionText></StyledQuestion>");
}

// Tips are separated by an empty line made of CR or CR LF line ends. With LF alone nothing is
// split and the text is one tip. A trailing empty line adds no empty tip, and empty text gives
// zero tips.
TEST(TipsText, SplitsAtEmptyLinesOfEveryLineEnd) {
    const QStringList three = {tip("one"), tip("two"), tip("three")};
    const struct {
        const char *name;
        QString text;
        int count;
    } cases[] = {
        {"carriage returns", three.join("\r\r") + "\r", 3},
        {"carriage returns and line feeds", three.join("\r\n\r\n") + "\r\n", 3},
        {"line feeds alone", three.join("\n\n") + "\n", 1},
        {"no separator", tip("alone"), 1},
        {"trailing empty line", three.join("\r\r") + "\r\r", 3},
        {"empty", QString(), 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TipsText::split(c.text).size(), c.count) << c.name;
    // A piece carries none of the separator: the middle tip equals tip("two") exactly.
    EXPECT_EQ(TipsText::split(three.join("\r\n\r\n")).at(1), tip("two"));
}

TEST(TipsText, CounterWrapsAroundBothWays) {
    const struct {
        int stored, count, first, next, previous;
        const char *shown;
    } cases[] = {
        {0, 3, 0, 1, 2, "1 of 3"}, {7, 3, 1, 2, 0, "2 of 3"},  {2, 3, 2, 0, 1, "3 of 3"},
        {5, 2, 1, 0, 0, "2 of 2"}, {-4, 3, 2, 0, 1, "3 of 3"}, {9, 1, 0, 0, 0, "1 of 1"},
        {4, 0, 0, 0, 0, "0 of 0"},
    };
    // firstTip brings the stored counter into 0 to count - 1, wrapping negatives upward: 7 of 3
    // gives 1, and -4 of 3 gives 2. next and previous wrap at both ends, and the counter text is
    // one-based. A count of 0 gives 0 everywhere and "0 of 0".
    for (const auto &c : cases) {
        const int first = TipsText::firstTip(c.stored, c.count);
        EXPECT_EQ(first, c.first) << c.stored << " of " << c.count;
        EXPECT_EQ(TipsText::next(first, c.count), c.next) << c.stored << " of " << c.count;
        EXPECT_EQ(TipsText::previous(first, c.count), c.previous) << c.stored << " of " << c.count;
        EXPECT_EQ(TipsText::counterText(first, c.count), c.shown);
    }
    // Next three times from the first of three comes back to it.
    int t = 0;
    for (int i = 0; i < 3; ++i)
        t = TipsText::next(t, 3);
    EXPECT_EQ(t, 0);
    // advancedCounter adds one, but wraps the largest int to 0 rather than overflowing.
    EXPECT_EQ(TipsText::advancedCounter(7), 8);
    EXPECT_EQ(TipsText::advancedCounter(std::numeric_limits<int>::max()), 0);
}

// The first run takes its font, size, color (hex RRGGBB, so 800000 gives red 0x80) and bold from
// attributes, with CDATA kept as literal text. Italic and underline read true whatever their
// letter case, and a missing italic reads false.
TEST(TipsText, ReadsTheRunsOfATip) {
    // Blank lines around a tip are no part of it.
    const std::optional<StyledText> styled = TipsText::styled(
        "\r\n<?xml version=\"1.0\"?><StyledQuestion>"
        "<SectionText Font=\"Arial\" Size=\"14\" Color=\"800000\" Bold=\"True\"><![CDATA[Title "
        "<b>]]></SectionText>"
        "<SectionText Size=\"12\" Italic=\"true\" Underline=\"TRUE\">body &amp; more</SectionText>"
        "<SectionText Size=\"12\"></SectionText></StyledQuestion>\r");
    ASSERT_TRUE(styled);
    const QList<StyleRun> &runs = styled->runs;
    ASSERT_GE(runs.size(), 2);
    EXPECT_EQ(styled->plainText(), "Title <b>body & more");
    EXPECT_EQ(runs[0].text, "Title <b>");
    EXPECT_EQ(runs[0].font, "Arial");
    EXPECT_EQ(runs[0].size, 14);
    EXPECT_EQ(runs[0].color, (RgbColor{0x80, 0, 0}));
    EXPECT_TRUE(runs[0].bold);
    EXPECT_FALSE(runs[0].italic);
    EXPECT_EQ(runs[1].text, "body & more");
    EXPECT_TRUE(runs[1].italic);
    EXPECT_TRUE(runs[1].underline);
    // Text that is not XML, or XML cut off, yields no styled text.
    EXPECT_FALSE(TipsText::styled("plain words, no XML"));
    EXPECT_FALSE(TipsText::styled("<StyledQuestion><SectionText>cut"));
}

// Each shipped tips file must split into at least three tips, and every tip in it must parse.
TEST(TipsText, ShippedTipsAreStyledText) {
    for (const char *name : {"TallyhouseTips.txt", "FTPManagerTips.txt", "WebFormHelp.txt"}) {
        const QStringList tips = TipsText::split(Resources::text(QLatin1String(name)));
        EXPECT_GE(tips.size(), 3) << name;
        for (const QString &t : tips)
            EXPECT_TRUE(TipsText::styled(t)) << name << ": " << qPrintable(t.left(80));
    }
}

// teamsAreCurrent is true only for the year 2014, and a store with no year counts as not current.
// shownForPool depends only on the don't-show setting: it hides the notice when the setting reads
// true in any letter case, but not for "yes" or "False".
TEST(TeamsNotice, ShownPerPoolUntilTurnedOff) {
    const struct {
        const char *year; // nullptr: never imported
        const char *dontShow;
        bool current, shown;
    } cases[] = {
        {"2014", nullptr, true, true},  {nullptr, nullptr, false, true}, {"2013", "False", false, true},
        {"2013", "True", false, false}, {"2013", "true", false, false},  {"2013", "yes", false, true},
    };
    for (const auto &c : cases) {
        FileClass store;
        if (c.year)
            store.SetString(PoolSettings::poolTeamsFileYear.name(), QLatin1String(c.year));
        if (c.dontShow)
            store.SetString(PoolSettings::messageDontShowWebWizard.name(), QLatin1String(c.dontShow));
        EXPECT_EQ(TeamsNotice::teamsAreCurrent(store), c.current) << (c.year ? c.year : "none");
        EXPECT_EQ(TeamsNotice::shownForPool(store), c.shown) << (c.dontShow ? c.dontShow : "none");
    }
    // The #YEAR# placeholder is filled in, so 2014 appears three times, and the explanation holds
    // three CR CR pairs.
    EXPECT_EQ(TeamsNotice::heading(), "ATTENTION: Pool Teams are not current for 2014");
    EXPECT_FALSE(TeamsNotice::explanation().contains("#YEAR#"));
    EXPECT_EQ(TeamsNotice::explanation().count("2014"), 3);
    EXPECT_EQ(TeamsNotice::explanation().count("\r\r"), 3);
}

// An address is on the site only when it uses http or https, its host equals the configured one
// ignoring case, and its port fits. An https address with no port is accepted, while an http one
// with no port is not. Naming the host in a query, a path or as a longer host name does not count.
// The start page is the base URL plus documentation/intro.htm.
TEST(DocumentationSite, FollowsOnlyTheConfiguredHost) {
    ASSERT_TRUE(MakerServer::setBaseUrl("http://docs.example.org:8014/"));
    EXPECT_EQ(DocumentationSite::startPage(), "http://docs.example.org:8014/documentation/intro.htm");
    const struct {
        const char *address;
        bool onSite;
    } cases[] = {
        {"http://docs.example.org:8014/documentation/quickstart.htm", true},
        {"http://DOCS.example.org:8014/documentation/", true},
        {"https://docs.example.org/documentation/intro.htm", true},
        {"http://docs.example.org/documentation/intro.htm", false},       // another port
        {"https://docs.example.org:8443/documentation/intro.htm", false}, // another port
        {"http://evil.example.com/?u=docs.example.org:8014", false},      // names it in the query
        {"http://docs.example.org.evil.example.com:8014/", false},
        {"http://user@evil.example.com:8014/docs.example.org", false},
        {"ftp://docs.example.org:8014/documentation/", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DocumentationSite::isOnSite(QUrl(QLatin1String(c.address))), c.onSite) << c.address;
    EXPECT_TRUE(DocumentationSite::isInert(QUrl("about:blank")));
    EXPECT_FALSE(DocumentationSite::isInert(QUrl("about:config")));
    // Clears the base URL so later tests see no configured server.
    MakerServer::setBaseUrl(QString());
}

// Only file URLs that resolve inside the site folder may load, plus data: URLs and about:blank. A
// .. path leading out, a sibling folder whose name begins with site, a link pointing outside, and
// any http or https address are refused. An empty site folder refuses even a page inside it.
TEST(ViewerPolicy, LoadsOnlyFilesOfThePagesFolder) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("site/pictures"));
    {
        QFile secret(dir.filePath("secret.txt"));
        ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    }
    // The link sits inside site but points at secret.txt outside, so the check has to follow the
    // link's target rather than its path text.
    ASSERT_TRUE(QFile::link(dir.filePath("secret.txt"), dir.filePath("site/link.txt")));
    const QString site = dir.filePath("site");
    const struct {
        QString address;
        bool allowed;
    } cases[] = {
        {QUrl::fromLocalFile(site + "/page.htm").toString(), true},
        {QUrl::fromLocalFile(site + "/pictures/logo.png").toString(), true},
        {"file://" + site + "/../secret.txt", false},
        {QUrl::fromLocalFile(dir.filePath("site2/page.htm")).toString(), false},
        {QUrl::fromLocalFile(site + "/link.txt").toString(), false},
        {"http://127.0.0.1/page.htm", false},
        {"https://example.com/style.css", false},
        {"data:text/css,p{}", true},
        {"about:blank", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ViewerPolicy::mayLoad(QUrl(c.address), site), c.allowed) << qPrintable(c.address);
    EXPECT_FALSE(ViewerPolicy::mayLoad(QUrl::fromLocalFile(site + "/page.htm"), QString()));
}

} // namespace
