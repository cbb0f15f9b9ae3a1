// The whole road without a window: a pool is opened, scored, its report
// tables built and its pages written into a folder; pages are then read back
// with an HTML tokenizer to show that nothing an entrant typed became markup.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include "core/pool/PoolDocument.h"
#include "core/pool/PoolReportPool.h"
#include "core/reports/HTMLDataSource.h"
#include "core/reports/ReportManager.h"
#include "core/resources/ResourceText.h"
#include "support/ReportFixtures.h"
#include "support/ScriptedPrompter.h"

namespace {
// One tokenizer item. For Start tokens, attributes keep their order, names are lower-cased and
// values are entity-decoded.
struct Token {
    enum Kind { Doctype, Start, End, Text, Comment } kind;
    QString name; // element name (lower case) or text
    QList<QPair<QString, QString>> attributes;
};

// Decodes only the six references listed below. Any other "&" is dropped from the result and sets
// *bad. The flag is only ever set, never cleared, so callers start it at false. For example, "a
// &amp; b" gives "a & b", while "a & b" gives "a  b" and sets the flag.
QString decode(const QString &text, bool *bad) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != u'&') {
            out += text.at(i);
            continue;
        }
        // Numeric references other than &#39; are not in the list, so they count as bad.
        static const QList<QPair<QString, QString>> entities{{"&amp;", "&"}, {"&lt;", "<"},
                                                             {"&gt;", ">"},  {"&quot;", "\""},
                                                             {"&#39;", "'"}, {"&nbsp;", "\u00a0"}};
        bool found = false;
        for (const auto &e : entities) {
            if (text.mid(i, e.first.size()) == e.first) {
                out += e.second;
                // The loop's own ++i moves one more character, so "&amp;" (five characters) skips
                // four here.
                i += e.first.size() - 1;
                found = true;
                break;
            }
        }
        if (!found)
            *bad = true; // a bare "&" that is no character reference
    }
    return out;
}

// A small HTML tokenizer: enough to read the pages this program writes.
QList<Token> tokenize(const QString &html, bool *bad) {
    QList<Token> tokens;
    qsizetype i = 0;
    // When set, holds "script" or "style". The element's body is then taken verbatim, with no
    // decoding, as one Text token up to the matching end tag, matched without regard to case.
    QString rawUntil;
    while (i < html.size()) {
        if (!rawUntil.isEmpty()) {
            const qsizetype end = html.indexOf(QStringLiteral("</") + rawUntil, i, Qt::CaseInsensitive);
            // A script or style with no end tag marks the page bad and ends tokenizing.
            if (end < 0) {
                *bad = true;
                break;
            }
            tokens.append({Token::Text, html.mid(i, end - i), {}});
            // Stops at "</" so the next pass reads the end tag as an End token.
            i = end;
            rawUntil.clear();
            continue;
        }
        // A text run goes up to the next "<" or the end of the input and is decoded.
        if (html.at(i) != u'<') {
            const qsizetype next = html.indexOf(u'<', i);
            const qsizetype end = next < 0 ? html.size() : next;
            tokens.append({Token::Text, decode(html.mid(i, end - i), bad), {}});
            i = end;
            continue;
        }
        if (html.mid(i, 4) == QLatin1String("<!--")) {
            const qsizetype end = html.indexOf(QStringLiteral("-->"), i);
            tokens.append({Token::Comment, html.mid(i + 4, end - i - 4), {}});
            i = end + 3;
            continue;
        }
        // Any other "<!" declaration is trimmed and lower-cased, so "<!DOCTYPE html>" yields
        // "doctype html", which checkPage requires as the first token.
        if (html.mid(i, 2) == QLatin1String("<!")) {
            const qsizetype end = html.indexOf(u'>', i);
            tokens.append({Token::Doctype, html.mid(i + 2, end - i - 2).trimmed().toLower(), {}});
            i = end + 1;
            continue;
        }
        const bool closing = html.mid(i, 2) == QLatin1String("</");
        qsizetype p = i + (closing ? 2 : 1);
        QString name;
        // A tag name is letters and digits only, lower-cased, so "<H1" gives "h1".
        while (p < html.size() && (html.at(p).isLetterOrNumber()))
            name += html.at(p++).toLower();
        // A "<" that does not start a name, such as in "b < c", is flagged. This makes unescaped
        // "<" in entrant text fail the check, while a lone ">" in text passes.
        if (name.isEmpty()) {
            *bad = true; // a "<" that starts no tag
            ++i;
            continue;
        }
        Token t{closing ? Token::End : Token::Start, name, {}};
        while (p < html.size() && html.at(p) != u'>') {
            // Whitespace and "/" between attributes are skipped, so "<br />" reads as a br Start
            // token.
            if (html.at(p).isSpace() || html.at(p) == u'/') {
                ++p;
                continue;
            }
            QString attr;
            while (p < html.size() && !html.at(p).isSpace() && html.at(p) != u'=' && html.at(p) != u'>')
                attr += html.at(p++).toLower();
            while (p < html.size() && html.at(p).isSpace())
                ++p;
            QString value;
            // An attribute without "=" is stored with an empty value.
            if (p < html.size() && html.at(p) == u'=') {
                ++p;
                while (p < html.size() && html.at(p).isSpace())
                    ++p;
                // A quoted value runs to the matching quote, and an unquoted one runs to
                // whitespace or ">".
                if (html.at(p) == u'"' || html.at(p) == u'\'') {
                    const QChar quote = html.at(p);
                    const qsizetype end = html.indexOf(quote, p + 1);
                    value = html.mid(p + 1, end - p - 1);
                    p = end + 1;
                } else {
                    while (p < html.size() && !html.at(p).isSpace() && html.at(p) != u'>')
                        value += html.at(p++);
                }
            }
            // Values are decoded, so an escaped href is checked for ":" after decoding.
            t.attributes.append({attr, decode(value, bad)});
        }
        i = p + 1;
        if (!closing && (name == QLatin1String("script") || name == QLatin1String("style")))
            rawUntil = name;
        tokens.append(t);
    }
    return tokens;
}

// Void elements are never pushed on the open-element stack, so they need no end tag.
const QSet<QString> kVoid{"meta", "br", "input", "img", "hr", "link"};
// Any start tag not in this set is reported as a problem.
const QSet<QString> kAllowed{"html", "head", "meta",   "title", "style",  "body",   "div",   "header",
                             "h1",   "main", "footer", "form",  "select", "option", "table", "tr",
                             "td",   "a",    "i",      "span",  "br",     "p",      "script"};

// texts holds every decoded text run plus the raw bodies of script and style, scripts counts
// script start tags, and problems gathers the failures as readable strings.
struct PageCheck {
    QStringList texts;
    int scripts = 0;
    QStringList problems;
};

// Runs every check in one pass over the tokens and collects failures rather than stopping at the
// first one.
PageCheck checkPage(const QString &html) {
    PageCheck check;
    bool bad = false;
    const QList<Token> tokens = tokenize(html, &bad);
    if (bad)
        check.problems << QStringLiteral("not well formed");
    if (tokens.isEmpty() || tokens.first().kind != Token::Doctype ||
        tokens.first().name != QLatin1String("doctype html"))
        check.problems << QStringLiteral("no HTML5 doctype");
    bool charset = false;
    QStringList stack;
    for (const Token &t : tokens) {
        if (t.kind == Token::Text)
            check.texts << t.name;
        if (t.kind == Token::Start) {
            if (!kAllowed.contains(t.name))
                check.problems << QStringLiteral("element ") + t.name;
            if (t.name == QLatin1String("script"))
                ++check.scripts;
            for (const auto &a : t.attributes) {
                if (a.first == QLatin1String("charset") && a.second.toLower() == QLatin1String("utf-8"))
                    charset = true;
                // Every attribute starting with "on" is an event handler and is reported, except
                // onchange on a select element.
                if (a.first.startsWith(QLatin1String("on")) &&
                    !(t.name == QLatin1String("select") && a.first == QLatin1String("onchange")))
                    check.problems << QStringLiteral("handler ") + a.first;
                // Any href holding ":" is reported, so only addresses without a scheme pass.
                if (a.first == QLatin1String("href") && a.second.contains(u':'))
                    check.problems << QStringLiteral("address ") + a.second;
                // Every src attribute is reported, whatever its value, so a page that passes
                // carries no src at all.
                if (a.first == QLatin1String("src"))
                    check.problems << QStringLiteral("source ") + a.second;
            }
            if (!kVoid.contains(t.name))
                stack.append(t.name);
        }
        if (t.kind == Token::End) {
            // A paragraph may end without its end tag.
            while (!stack.isEmpty() && stack.last() == QLatin1String("p") && t.name != QLatin1String("p"))
                stack.removeLast();
            // An end tag must match the innermost open element; otherwise it is reported and the
            // stack is left unchanged.
            if (stack.isEmpty() || stack.last() != t.name)
                check.problems << QStringLiteral("unbalanced ") + t.name;
            else
                stack.removeLast();
        }
    }
    if (!charset)
        check.problems << QStringLiteral("no utf-8 charset");
    if (!stack.isEmpty())
        check.problems << QStringLiteral("unclosed ") + stack.join(QLatin1Char(','));
    return check;
}

// Entrant strings carrying quotes, ampersands, angle brackets, the "#lnk#" and "#image#" markers
// and a tab. The tests expect each one back unchanged as page text.
const QStringList kHostile{
    QStringLiteral("<script>alert('x')</script>"),
    QStringLiteral("Tom \"Quote\" & 'Apos'"),
    QStringLiteral("Name#lnk#javascript:alert(1)"),
    QStringLiteral("Pic#image#<img src=x onerror=alert(1)>"),
    QStringLiteral("Tab\there"),
    QStringLiteral("a & b < c > d"),
};
} // namespace

TEST(PoolPagesTest, OpenScoreBuildAndWritePages) {
    ScriptedPrompter prompter;
    PoolDocument doc(prompter);
    doc.OpenNewFile(Resources::text(QStringLiteral("Teams_2014_Men.tms")));
    for (const QString &name : kHostile)
        doc.AddEntry(name);
    // A name holding a carriage return is added but not looked for among the page texts.
    doc.AddEntry(QStringLiteral("Cr\rName"));
    // For each g from 1 to 32, an odd entry index picks g*2 and an even one picks g*2-1. For
    // example, i=1 and g=1 give 2, and i=2 gives 1.
    for (int i = 1; i < doc.entries().size(); ++i) {
        for (int g = 1; g <= 32; ++g)
            doc.SetPick(i, g, (g * 2 - 1 + i % 2));
    }
    // Entry 0 takes g*2-1 for every g, the same picks as the even entries.
    for (int g = 1; g <= 32; ++g)
        doc.SetPick(0, g, g * 2 - 1);
    doc.CalculateAllScores();
    // Marked saved here so the check at 372 can see whether building the reports marks the pool
    // changed.
    doc.SetSaved(true);

    PoolReportPool pool(doc);
    ReportManager manager(pool, prompter);
    manager.SetReports();
    ASSERT_EQ(doc.reports().size(), 9);
    // Only report 0 gets rows. Reports 1 to 4 get empty sources.
    manager.AddDataSource(ReportFixtures::standingsRows(doc.entries(), doc.teams()), 0);
    for (int r = 1; r <= 4; ++r)
        manager.AddDataSource({}, r);
    manager.InitializeReports();
    manager.LoadReportList();
    EXPECT_TRUE(doc.isSaved()); // building the tables changes nothing of the pool's

    QTemporaryDir dir;
    WebPagePlan plan;
    QString error;
    for (int row = 0; row < manager.reportList().ListCount(); ++row) {
        const qint32 r = manager.GetReportIndex(row);
        // Only reports checked in the list, other than kResultsBracketReport, add pages to the
        // plan.
        if (manager.reportList().CellCheck(row) && r != ReportManager::kResultsBracketReport) {
            ASSERT_TRUE(manager.webReportPages(r, 1000, 0, plan, &error)) << error.toStdString();
        }
    }
    ASSERT_TRUE(plan.write(dir.path(), &error)) << error.toStdString();
    // The expected folder listing holds a single file, the standings page.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("PoolStandings.htm")});

    QFile file(dir.filePath(QStringLiteral("PoolStandings.htm")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const PageCheck check = checkPage(QString::fromUtf8(file.readAll()));
    EXPECT_TRUE(check.problems.isEmpty()) << check.problems.join(QStringLiteral("; ")).toStdString();
    EXPECT_EQ(check.scripts, 2); // the sorting script and the title script, nothing else
    // Each hostile name must come back whole as one decoded text run, which shows it was escaped
    // rather than read as markup.
    for (const QString &name : kHostile)
        EXPECT_TRUE(check.texts.contains(name)) << name.toStdString();
    EXPECT_TRUE(check.texts.contains(QStringLiteral("Pool Standings")));
}

TEST(PoolPagesTest, HostileFieldsTeamsAndTitlesStayText) {
    ScriptedPrompter prompter;
    ReportFixtures::MemoryReportPool pool;
    // Starts from the default report definitions and shows every field of report 0, so each entry
    // field reaches the page.
    ReportManager::LoadDefaultReportsArray(pool.set);
    for (FieldClass &f : pool.set[0].fields)
        f.show = true;
    // Markup in the report title, a column heading, the web pool title and a team abbreviation
    // must also come out as text.
    pool.set[0].webName = QStringLiteral("<b>Standings</b> #date#");
    pool.set[0].fields[2].webName = QStringLiteral("<i>Name</i>");
    pool.fc.SetString(QStringLiteral("Web Pool Title"), QStringLiteral("</div><script>x()</script>"));
    // The entry list opens with a default-constructed entry, before the hostile ones.
    QList<EntryClass> entries{EntryClass()};
    QList<TeamClass> teams(69);
    teams[3].abbr = QStringLiteral("<img src=x>");
    for (int i = 0; i < kHostile.size(); ++i) {
        EntryClass e;
        e.ID = i + 1;
        e.name = kHostile.at(i);
        // Email and info are offset by one and two places in the list, so each field of an entry
        // holds a different hostile string.
        e.email = kHostile.at((i + 1) % kHostile.size());
        e.info[0] = kHostile.at((i + 2) % kHostile.size());
        // Every entry's tie field holds a string that would close an attribute and open a script
        // if written unescaped.
        e.tie = QStringLiteral("\"><script>");
        e.setPicks(63, 3);
        e.bogus = i == 0;
        entries.append(e);
    }
    ReportManager manager(pool, prompter);
    // Turning on the web title writes the hostile pool title into the page.
    manager.PrefDisplayWebTitle = true;
    manager.AddDataSource(ReportFixtures::standingsRows(entries, teams), 0);
    // Report 5 is pointed at source 1 with no subreports and fed the same rows. The column label
    // set at 426 must show up as text (checked at 441).
    pool.set[5].subreport = 0;
    pool.set[5].subreportCount = 0;
    pool.set[5].sourceIndex = 1;
    manager.AddDataSource(ReportFixtures::standingsRows(entries, teams), 5);
    manager.SetLastDSColumn(QStringLiteral("<img src=x> over \"B\""));
    manager.InitializeReports();
    manager.LoadReportList();
    // Both pages must pass every check and hold exactly two script elements each.
    for (const qint32 report : {0, 5}) {
        const PageCheck check = checkPage(manager.CreateWebReportOnePage(report, 0, -1, 0));
        EXPECT_TRUE(check.problems.isEmpty())
            << report << ": " << check.problems.join(QStringLiteral("; ")).toStdString();
        EXPECT_EQ(check.scripts, 2);
    }
    const PageCheck standings = checkPage(manager.CreateWebReportOnePage(0, 0, -1, 0));
    EXPECT_TRUE(standings.texts.contains(QStringLiteral("<b>Standings</b> #date#")));
    EXPECT_TRUE(standings.texts.contains(QStringLiteral("<i>Name</i>")));
    EXPECT_TRUE(standings.texts.contains(QStringLiteral("<img src=x>")));
    EXPECT_TRUE(standings.texts.contains(QStringLiteral("</div><script>x()</script>")));
    const PageCheck whatIf = checkPage(manager.CreateWebReportOnePage(5, 0, -1, 0));
    EXPECT_TRUE(whatIf.texts.contains(QStringLiteral("<img src=x> over \"B\"")));
}
