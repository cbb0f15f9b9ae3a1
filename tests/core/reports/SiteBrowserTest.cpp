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

#include "core/mainwindow/PoolDocument.h"
#include "core/mainwindow/PoolReportPool.h"
#include "core/mainwindow/WebSite.h"
#include "core/reports/ReportManager.h"
#include "core/resources/ResourceText.h"
#include "support/ScriptedPrompter.h"
#include "support/TestPaths.h"

namespace {
const QString kHostile = QStringLiteral("<img src=x onerror=\"window.__hostile=true\"> & 'Co' #1");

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
    ScriptedPrompter prompter;
    PoolDocument doc(prompter);
    doc.OpenNewFile(Resources::text(QStringLiteral("Teams_2014_Men.tms")));
    const QStringList names{QStringLiteral("Ann Archer"), kHostile, QStringLiteral("Zed Zulu")};
    for (const QString &name : names)
        doc.AddEntry(name);
    for (int i = 1; i < doc.entries().size(); ++i) {
        for (int g = 1; g <= 32; ++g)
            doc.SetPick(i, g, g * 2 - 1 + (g + i) % 2);
    }
    for (int g = 1; g <= 8; ++g)
        doc.SetPick(0, g, g * 2);
    doc.changeSettings([](FileClass &fc) { fc.SetBoolean(QStringLiteral("Create XML Files"), true); });
    PoolReportPool pool(doc);
    ReportManager rc(pool, prompter);
    rc.SetReports();

    QTemporaryDir site;
    const WebSiteWriter::Result result = WebSite::build(doc, rc, site.path(), nullptr);
    ASSERT_TRUE(result.ok) << result.message.toStdString();

    QJsonArray entries;
    entries.append(expectedSlots(doc, 1));
    entries.append(expectedSlots(doc, 2));
    const QJsonObject expect{{QStringLiteral("standings"), rc.GetReportLinkName(0, 1, -1)},
                             {QStringLiteral("entries"), entries}};
    QTemporaryDir work;
    QFile file(work.filePath(QStringLiteral("expect.json")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(expect).toJson());
    file.close();

    QProcess check;
    check.setProcessChannelMode(QProcess::MergedChannels);
    check.start(QStringLiteral("/usr/bin/python3"),
                {TestPaths::sourceDir() + QStringLiteral("/tests/support/site_check.py"), site.path(),
                 file.fileName()});
    ASSERT_TRUE(check.waitForStarted());
    ASSERT_TRUE(check.waitForFinished(240000));
    const QString output = QString::fromUtf8(check.readAll());
    EXPECT_EQ(check.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral(", 0 problems"))) << output.toStdString();
}
