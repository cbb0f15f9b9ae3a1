// The written web site in a real browser: a 2014 pool with a hostile entrant
// is written into a folder, and tests/support/site_check.py opens every page
// in headless Chromium, follows the links, sorts a table and follows the
// entrants' bracket links.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>
#include <utility>

#include "core/pool/PoolDocument.h"
#include "core/reports/ReportManager.h"
#include "core/resources/ResourceText.h"
#include "core/session/PoolSession.h"
#include "support/ScriptedPrompter.h"
#include "support/TestPaths.h"

namespace {
// The entrant's name mixes markup, an ampersand, quotes and a hash. If any written page ever ran
// its markup, window.__hostile would become true.
const QString kHostile = QStringLiteral("<img src=x onerror=\"window.__hostile=true\"> & 'Co' #1");

// Style sheet texts that would end their <style> element and run a script.
const QStringList kHostileStyles{
    QStringLiteral("</style><script>window.__hostile=true</script><style>"),
    QStringLiteral("</STYLE ><img src=x onerror=\"window.__hostile=true\">"),
    QStringLiteral("/* <!-- */ </style/><svg onload=\"window.__hostile=true\"></svg>"),
    QStringLiteral(".x { background: url(\"</style><script>window.__hostile=true</script>\"); }"),
};

// Builds the expected bracket of one entry. Keys 65 to 96 hold the abbreviations of the teams the
// entry picked in games 1 to 32: game 1 goes under "65". Keys 1 to 4 hold the teams at positions 1
// to 4 of the team list.
QJsonObject expectedSlots(const PoolDocument &doc, int index) {
    const EntryClass &e = doc.entries().at(index);
    QJsonObject seats;
    for (int g = 1; g <= 32; ++g)
        seats.insert(QString::number(64 + g), doc.teams().at(e.picks(g)).abbr);
    for (int n = 1; n <= 4; ++n)
        seats.insert(QString::number(n), doc.teams().at(n).abbr);
    return QJsonObject{{QStringLiteral("name"), e.name}, {QStringLiteral("slots"), seats}};
}
} // namespace

TEST(SiteBrowserTest, TheSiteWorksInABrowser) {
    // Each kind of bracket page, and the extension changed after the reports
    // were loaded: every link of every site must name a written file.
    struct Case {
        const char *label;
        bool javaBrackets;
        QString extension;          // set after loading; empty: left as it was
        bool hostileStyles = false; // the pool's style sheets try to end their element
    };
    const Case cases[] = {
        {"script-driven brackets", true, QString()},
        {"one page per entry", false, QString()},
        {"script-driven brackets, extension changed", true, QStringLiteral(".html")},
        {"one page per entry, extension changed", false, QStringLiteral(".html"), true},
        {"script-driven brackets, hostile style sheets", true, QString(), true},
    };
    QTemporaryDir work;
    // The site folders are kept alive until the check process has finished, because each
    // QTemporaryDir deletes its folder when destroyed.
    QList<std::shared_ptr<QTemporaryDir>> sites;
    // The script path comes first, then one site folder and one expectation file for each case, in
    // case order.
    QStringList arguments{TestPaths::sourceDir() + QStringLiteral("/tests/support/site_check.py")};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        ScriptedPrompter prompter;
        PoolSession session(prompter);
        PoolDocument &doc = session.document();
        doc.OpenNewFile(Resources::text(QStringLiteral("Teams_2014_Men.tms")));
        const QStringList names{QStringLiteral("Ann Archer"), kHostile, QStringLiteral("Zed Zulu")};
        for (const QString &name : names)
            doc.AddEntry(name);
        // For game g, entry i picks 2g - 1 or 2g by the parity of g + i, so entries 1 and 2 differ
        // in every game. In game 1, entry 1 picks 1 and entry 2 picks 2. Entry 0 picks 2g only for
        // games 1 to 8.
        for (int i = 1; i < doc.entries().size(); ++i) {
            for (int g = 1; g <= 32; ++g)
                doc.SetPick(i, g, g * 2 - 1 + (g + i) % 2);
        }
        for (int g = 1; g <= 8; ++g)
            doc.SetPick(0, g, g * 2);
        doc.changeSettings([&c](FileClass &fc) {
            fc.SetBoolean(QStringLiteral("Create XML Files"), true);
            fc.SetBoolean(QStringLiteral("Use Javascript Brackets"), c.javaBrackets);
        });
        if (c.hostileStyles) {
            doc.changeSettings([](FileClass &fc) {
                // Each of the two style sheets gets its stock text followed by all the texts that
                // try to end their element, one per line.
                for (const auto &[key, stock] : {std::pair{"MasterStyles.css", "MasterStyles1.css"},
                                                 std::pair{"BracketStyles.css", "BracketStyles1.css"}})
                    fc.SetString(QLatin1String(key),
                                 Resources::text(QLatin1String(stock)) + kHostileStyles.join(u'\n'));
            });
        }
        // The report set is loaded after the settings are in place. In the extension cases the
        // extension is changed afterwards, so the written links must follow the setting as it
        // stands when the site is built.
        session.loadReportSet();
        if (!c.extension.isEmpty()) {
            doc.changeSettings(
                [&c](FileClass &fc) { fc.SetString(QStringLiteral("Web Reports Extension"), c.extension); });
        }

        auto site = std::make_shared<QTemporaryDir>();
        const WebSiteWriter::Result result = session.buildSite(site->path());
        ASSERT_TRUE(result.ok) << result.message.toStdString();
        // This standings link name is given to the check and must carry a changed extension when
        // the case sets one.
        const QString standings = session.reportManager().GetReportLinkName(0, 1, -1);
        if (!c.extension.isEmpty()) {
            EXPECT_TRUE(standings.endsWith(c.extension)) << standings.toStdString();
        }

        QJsonArray entries;
        for (const int index : {1, 2}) {
            QJsonObject expected = expectedSlots(doc, index);
            // Without script-driven brackets, the expected slots are an empty object.
            if (!c.javaBrackets) // the written pages have no numbered slots
                expected.insert(QStringLiteral("slots"), QJsonObject());
            entries.append(expected);
        }
        const QJsonObject expect{{QStringLiteral("label"), QString::fromLatin1(c.label)},
                                 {QStringLiteral("standings"), standings},
                                 {QStringLiteral("entries"), entries}};
        // The files are numbered by how many sites are already kept, so each case gets its own
        // expectation file.
        QFile file(work.filePath(QStringLiteral("expect%1.json").arg(sites.size())));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(expect).toJson());
        file.close();
        arguments << site->path() << file.fileName();
        sites.append(site);
    }

    QProcess check;
    check.setProcessChannelMode(QProcess::MergedChannels);
    // Output and error streams are merged, so a failure message shows everything the script
    // printed.
    check.start(QStringLiteral("/usr/bin/python3"), arguments);
    ASSERT_TRUE(check.waitForStarted());
    // The wait is up to 480000 milliseconds for all sites together. A timeout fails the assertion.
    ASSERT_TRUE(check.waitForFinished(480000));
    const QString output = QString::fromUtf8(check.readAll());
    EXPECT_EQ(check.exitCode(), 0) << output.toStdString();
    // A zero exit code alone is not enough: the summary must also report ", 0 problems".
    EXPECT_TRUE(output.contains(QStringLiteral(", 0 problems"))) << output.toStdString();
}
