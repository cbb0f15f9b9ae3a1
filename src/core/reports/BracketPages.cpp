/*
 * Builds the web report's bracket pages and the links to them. BracketLinks packs an entry's picks
 * into hex strings for the script-driven bracket page. It links each entry either to that page
 * with query values or to a per-entry static file. BracketPageBuilder reads the templates once in
 * its constructor, pre-fills what every page shares and keeps the body's tag positions, so
 * BuildBracket fills only per-entry values. BuildBracketJAVA builds the single script page from
 * variableBlock; the pool's first entry acts as the results for marking and for the script's key.
 */
#include "core/reports/BracketPages.h"

#include <QHash>
#include <QUrl>

#include <cmath>

#include "core/model/EntryClass.h"
#include "core/model/ModelGlobals.h"
#include "core/model/PoolSettings.h"
#include "core/model/TeamClass.h"
#include "core/platform/BackgroundTask.h"
#include "core/reports/HtmlText.h"
#include "core/reports/PageTemplate.h"
#include "core/reports/ReportManager.h"
#include "core/resources/ResourceText.h"
#include "core/store/FileClass.h"
#include "core/store/Globals.h"
#include "core/store/TallyhouseGlobals.h"

namespace {
// Placeholders of ReportTemplate.htm; the style-import line is also treated as a tag and replaced
// by the inlined style sheets.
const QString kSortScript = QStringLiteral("#SortTableScript#");
const QString kSubreportLinks = QStringLiteral("#subreport_links#");
const QString kSubreportTitle = QStringLiteral("#subreport_title#");
const QString kReportTitle = QStringLiteral("#report_title#");
const QString kReportLinks = QStringLiteral("#report_links#");
const QString kDate = QStringLiteral("#date#");
const QString kWebTitle = QStringLiteral("#web_title#");
const QString kReport = QStringLiteral("#report#");
const QString kStyleImport = QStringLiteral("@import url(\"MasterStyles.css\");");
const QString kInitVars = QStringLiteral("<!-- INIT VARS -->");

constexpr int kTeams = 68;
constexpr int kMainGames = 63;

QString tag(const QString &word, int n) {
    return QLatin1Char('#') + word + QString::number(n) + QLatin1Char('#');
}

// A non-finite score prints as nothing; 'g' with 15 digits prints 12.5 as 12.5 and 40 as 40,
// without trailing zeros.
QString scoreText(double score) {
    if (!std::isfinite(score))
        return QString();
    return QString::number(score, 'g', 15);
}

qint32 pickOf(const EntryClass &entry, int game) {
    return game >= 0 && game <= entry.UBoundPicks() ? entry.picks(game) : 0;
}

QString marked(const QString &cls, const QString &text) {
    return QStringLiteral("<span class=\"") + cls + QStringLiteral("\">") + text + QStringLiteral("</span>");
}

QStringList frameTags() {
    return {kSortScript, kSubreportLinks, kSubreportTitle, kReportTitle, kReportLinks,
            kDate,       kWebTitle,       kReport,         kStyleImport, kInitVars};
}

QString bracketStyles(const ReportManager &rc) {
    return HtmlText::styleSheet(rc.GetTemplateContents(QStringLiteral("MasterStyles.css")) +
                                rc.GetTemplateContents(QStringLiteral("BracketStyles.css")));
}

// Matches case-insensitively and replaces only the first occurrence; text without the marker comes
// back unchanged.
QString replaceFirst(QString text, const QString &what, const QString &with) {
    const qsizetype at = text.indexOf(what, 0, Qt::CaseInsensitive);
    if (at >= 0)
        text.replace(at, what.size(), with);
    return text;
}
} // namespace

// ---------------------------------------------------------------- links

namespace BracketLinks {

bool EncodePicks(const EntryClass &entry, const QList<TeamClass> &teams, const QString &firstFourIndexes,
                 QString &picks, QString &picksNotMade) {
    picks.clear();
    picksNotMade.clear();
    // The first four comma-separated values are the slots the play-in games feed, and an empty
    // value counts as 0. Fewer than four values, a non-number, or a value outside 0-135 fails with
    // both outputs left empty.
    const QStringList parts = firstFourIndexes.split(QLatin1Char(','));
    if (parts.size() < 4)
        return false;
    int targets[4];
    for (int k = 0; k < 4; ++k) {
        bool ok = true;
        const QString part = parts.at(k).trimmed();
        targets[k] = part.isEmpty() ? 0 : part.toInt(&ok);
        if (!ok || targets[k] < 0 || targets[k] > 135)
            return false;
    }
    // seat[n] is the team at bracket position n: 1-68 start as the pool's team IDs (0 past the
    // list), and the picks of games 1-63 are then written to 65-127, so game g's two contestants
    // sit at 2g-1 and 2g.
    qint32 seat[136] = {};
    for (int n = 1; n <= kTeams; ++n)
        seat[n] = n < teams.size() ? teams.at(n).ID : 0;

    int pickBits = 0, notMadeBits = 0, count = 0;
    QString outPicks, outNotMade;
    // Each call shifts one bit into both accumulators; every fourth call emits one uppercase hex
    // digit to each string, so each digit holds four bits, most significant first.
    auto push = [&](int pickBit, int notMadeBit) {
        pickBits = pickBits * 2 + pickBit;
        notMadeBits = notMadeBits * 2 + notMadeBit;
        if (++count == 4) {
            outPicks += QString::number(pickBits, 16).toUpper();
            outNotMade += QString::number(notMadeBits, 16).toUpper();
            pickBits = notMadeBits = count = 0;
        }
    };
    for (int k = 1; k <= 4; ++k) {
        const int game = kMainGames + k;
        const qint32 p = pickOf(entry, game);
        const qint32 stored = game <= entry.UBoundPicks() ? entry.picksArray.at(game) : 0;
        const int target = targets[k - 1];
        int winner = 0;
        // A pick equal to entrant 64 + k moves into the target slot with bit 0. A pick already at
        // the target gives bit 1. Any other pick gives bit 0 and leaves the slot's team.
        if (p == seat[64 + k]) {
            seat[target] = p;
        } else if (p == seat[target]) {
            winner = 1;
            seat[target] = p;
        }
        push(winner, p == 0 ? 1 : 0);
        // A second bit per play-in game records whether the stored pick value is negative; its
        // not-made bit is always 0.
        push(stored < 0 ? 1 : 0, 0);
    }
    for (int g = 1; g <= kMainGames; ++g) {
        const qint32 p = pickOf(entry, g);
        // Bit 1 only when the pick is the lower contestant; a pick matching neither is coded 0,
        // like the upper one.
        const int winner = p == seat[2 * g - 1] ? 0 : (p == seat[2 * g] ? 1 : 0);
        seat[64 + g] = p;
        push(winner, p == 0 ? 1 : 0);
    }
    // 8 play-in bits plus 63 game bits make 71; this padding bit makes 72, i.e. the 18 hex digits
    // GetBracketJavaLink checks for.
    push(0, 0);
    picks = outPicks;
    picksNotMade = outNotMade;
    return true;
}

QString encodeValue(const QString &text) {
    // toPercentEncoding works on UTF-8 and yields only ASCII, so reading its bytes as Latin-1
    // loses nothing.
    return QString::fromLatin1(QUrl::toPercentEncoding(Globals::Strip_Returns(text)));
}

QString GetBracketJavaLink(const BracketPool &pool, const EntryClass &entry, const QString &ext,
                           QStringList &warnings) {
    const FileClass &fc = pool.store;
    QString picks, notMade;
    // The return value is not checked here: a failure leaves both strings empty, and the length
    // check then adds the entry's name to warnings.
    EncodePicks(entry, pool.teams, TallyhouseGlobals::FirstFourIndexes(fc), picks, notMade);
    if (picks.size() != 18)
        warnings.append(entry.name);
    QString link = QStringLiteral("Bracket") + ext + QStringLiteral("?picks=") + picks +
                   QStringLiteral("&name=") + encodeValue(entry.name) + QStringLiteral("&email=");
    // The email parameter is always present but stays empty unless the setting includes the
    // address.
    if (PoolSettings::includeEmailLinkOnBrackets.get(fc))
        link += encodeValue(Globals::Strip_All(entry.email));
    for (int k = 1; k <= 5; ++k) {
        if (PoolSettings::includeInfoOnBrackets(k - 1).get(fc))
            link += QStringLiteral("&i") + QString::number(k) + QLatin1Char('=') +
                    encodeValue(entry.info.value(k - 1));
    }
    if (pool.tiebreaker != 0)
        link += QStringLiteral("&tie=") + encodeValue(entry.tie);
    link += QStringLiteral("&score=") + scoreText(entry.score) + QStringLiteral("&picksNotMade=") + notMade;
    return Globals::Strip_All(link);
}

QString GetBracketWebLink(const BracketPool &pool, const EntryClass &entry, const QString &ext,
                          QStringList &warnings) {
    // Otherwise each entry links to its own file named from its ID, e.g. bracket12.htm for ID 12
    // with ext ".htm".
    if (PoolSettings::useJavascriptBrackets.get(pool.store))
        return GetBracketJavaLink(pool, entry, ext, warnings);
    return QStringLiteral("bracket") + QString::number(entry.ID) + ext;
}

QString windowFeatures(const FileClass &store) {
    if (!PoolSettings::bracketLinkOpensInNewWindow.get(store))
        return QString();
    const QStringList size =
        PoolSettings::bracketLinkWindowPopupDimensions.get(store).split(QLatin1Char(','));
    // Only numbers reach the page.
    const int width = size.value(0).trimmed().toInt();
    const int height = size.value(1).trimmed().toInt();
    // Missing, non-numeric or non-positive sizes fall back to 1000 by 750; "800,x" gives width 800
    // and height 750.
    return QStringLiteral("width=") + QString::number(width > 0 ? width : 1000) + QStringLiteral(",height=") +
           QString::number(height > 0 ? height : 750) +
           QStringLiteral(
               ",toolbar=no,menubar=yes,scrollbars=yes,resizable=no,location=no,directories=no,status=no");
}

} // namespace BracketLinks

// ---------------------------------------------------------------- pages

BracketPageBuilder::BracketPageBuilder(const ReportManager &rc, const BracketPool &pool)
    : rc_(rc), pool_(pool) {
    // Everything that does not depend on an entry is read here once, so BuildBracket, called per
    // entry, fills only the per-entry tags.
    const FileClass &fc = pool.store;
    displayTeamRecords_ = PoolSettings::webDisplayTeamRecords.get(fc);
    newWindow_ = PoolSettings::bracketLinkOpensInNewWindow.get(fc);
    marking_ = PoolSettings::webBktCorrectAndIncorrect.get(fc);
    usingFirstFour_ = TallyhouseGlobals::UsingFirstFour(fc);
    firstFourParts_ = TallyhouseGlobals::FirstFourIndexes(fc).split(QLatin1Char(','));
    reportMenu_ = rc.Get_HTML_Report_Menu(ReportManager::kResultsBracketReport);

    // The frame: everything that is the same on every entry's page.
    const QHash<QString, QString> frameValues{
        {kSortScript, QString()},
        {kSubreportLinks, QString()},
        {kSubreportTitle, QString()},
        {kDate, rc.dateLine()},
        {kWebTitle, rc.GetTitleAndDateString(kWebTitle)},
        {kStyleImport, bracketStyles(rc)},
    };
    // Only entry-independent frame values are given here; the report title, links and body are
    // supplied per entry by BuildBracket.
    frame_ = std::make_unique<PageTemplate>(
        PageTemplate(rc.GetTemplateContents(QStringLiteral("ReportTemplate.htm")), frameTags())
            .partiallyFilled(frameValues));

    // The body: the regions and the first-round teams are the same on every page.
    QStringList tags;
    QStringList regionTags;
    QHash<QString, QString> fixed;
    for (int n = 1; n <= 4; ++n) {
        regionTags << tag(QStringLiteral("region_"), n);
        fixed.insert(regionTags.last(), HtmlText::escape(pool.regionNames.value(n - 1)));
    }
    tags << regionTags;
    if (usingFirstFour_) {
        for (int k = 0; k < 4 && k < firstFourParts_.size(); ++k)
            tags << QStringLiteral("#team_") + firstFourParts_.at(k) + QLatin1Char('#');
    }
    for (int n = 1; n <= 64; ++n) {
        const QString t = tag(QStringLiteral("team_"), n);
        tags << t;
        // Slots fed by a play-in game stay open because they show each entry's play-in pick; every
        // other slot, and every slot with First Four off, is filled once with its team.
        if (!(usingFirstFour_ && firstFourParts_.mid(0, 4).contains(QString::number(n))))
            fixed.insert(t, teamText(n));
    }
    // pk0 is included, so pickTags_ can be indexed by the game number itself.
    for (int g = 0; g <= TallyhouseGlobals::kAppNumberOfGames; ++g)
        tags << tag(QStringLiteral("pk"), g);
    tags << QStringLiteral("#name#") << QStringLiteral("#email#");
    for (int n = 1; n <= 5; ++n)
        tags << tag(QStringLiteral("info"), n);
    tags << QStringLiteral("#score#") << QStringLiteral("#tiebreaker#");
    // A play-in target such as "#team_5#" also appears among "#team_1#" to "#team_64#";
    // removeDuplicates keeps only its first occurrence.
    tags.removeDuplicates();
    const QString body =
        Globals::Strip_Whitespace(rc.GetTemplateContents(QStringLiteral("BracketTemplate.htm")));
    body_ = std::make_unique<PageTemplate>(PageTemplate(body, tags).partiallyFilled(fixed, regionTags));
    // Tag positions are looked up once so BuildBracket fills by index; put there ignores a
    // negative index. With fewer than four parts the missing ones give "#team_##".
    for (int k = 0; k < 4; ++k)
        firstFourTags_[size_t(k)] =
            body_->tagIndex(QStringLiteral("#team_") + firstFourParts_.value(k) + QLatin1Char('#'));
    for (int g = 0; g <= TallyhouseGlobals::kAppNumberOfGames; ++g)
        pickTags_.push_back(body_->tagIndex(tag(QStringLiteral("pk"), g)));
    nameTag_ = body_->tagIndex(QStringLiteral("#name#"));
    emailTag_ = body_->tagIndex(QStringLiteral("#email#"));
    for (int n = 1; n <= 5; ++n)
        infoTags_[size_t(n - 1)] = body_->tagIndex(tag(QStringLiteral("info"), n));
    scoreTag_ = body_->tagIndex(QStringLiteral("#score#"));
    tiebreakerTag_ = body_->tagIndex(QStringLiteral("#tiebreaker#"));
}

BracketPageBuilder::~BracketPageBuilder() = default;

QString BracketPageBuilder::failureMessage() {
    return QStringLiteral("Could not create the 'Bracket' file as it appears to be in use.");
}

QString BracketPageBuilder::teamText(int position) const {
    // A position past the team list gives a default team and so an empty abbreviation; the record
    // is added only when shown and non-empty.
    const TeamClass team = pool_.teams.value(position);
    QString text = HtmlText::escape(team.abbr);
    if (displayTeamRecords_ && !team.record.isEmpty())
        text += QStringLiteral(" (") + HtmlText::escape(team.record) + QLatin1Char(')');
    return text;
}

QString BracketPageBuilder::pickText(const EntryClass &entry, int game, bool marking, bool *ok) const {
    const qint32 t = pickOf(entry, game);
    // A pick that is not a valid team index marks the whole page as failed through *ok.
    if (t < 0 || t >= pool_.teams.size()) {
        *ok = false;
        return QString();
    }
    const TeamClass &team = pool_.teams.at(t);
    const QString x = HtmlText::escape(team.abbr);
    if (!marking)
        return x;
    // A game is decided once the first entry (the results) has a pick for it; correctPicks then
    // chooses "cor" or "inc". Before that, only a pick of an eliminated team is marked, as "inc".
    const bool decided = !pool_.entries.isEmpty() && pickOf(pool_.entries.first(), game) != 0;
    if (decided)
        return marked(entry.correctPicks.value(game) ? QStringLiteral("cor") : QStringLiteral("inc"), x);
    return team.eliminated ? marked(QStringLiteral("inc"), x) : x;
}

QString BracketPageBuilder::firstFourPickText(const EntryClass &entry, int game, bool *ok) const {
    const qint32 t = pickOf(entry, game);
    if (t < 0 || t >= pool_.teams.size()) {
        *ok = false;
        return QString();
    }
    const QString x = HtmlText::escape(pool_.teams.at(t).abbr);
    // An empty abbreviation becomes &nbsp;. Unlike pickText, an undecided pick is never marked,
    // and a decided one is marked even when marking_ is off.
    if (x.isEmpty())
        return QStringLiteral("&nbsp;");
    const bool decided = !pool_.entries.isEmpty() && pickOf(pool_.entries.first(), game) != 0;
    if (!decided)
        return x;
    return marked(entry.correctPicks.value(game) ? QStringLiteral("cor") : QStringLiteral("inc"), x);
}

QString BracketPageBuilder::BuildBracket(const EntryClass &entry, QString *error) const {
    bool ok = true;
    PageTemplate::Values values(size_t(body_->tagCount()));
    const auto put = [&values](int at, QString text) {
        if (at >= 0)
            values[size_t(at)] = std::move(text);
    };
    // With fewer than four play-in values the page fails before any pick is read.
    if (usingFirstFour_) {
        if (firstFourParts_.size() < 4)
            ok = false;
        for (int k = 4; k >= 1 && ok; --k) {
            // Filled from the last game down, so that the first game wins a
            // target two games share, as it does when filled in order.
            put(firstFourTags_[size_t(k - 1)], firstFourPickText(entry, kMainGames + k, &ok));
        }
    }
    // Fills games 0 to kAppNumberOfGames, stopping at the first pick that fails.
    for (int g = 0; g <= TallyhouseGlobals::kAppNumberOfGames && ok; ++g)
        put(pickTags_[size_t(g)], pickText(entry, g, marking_, &ok));
    if (!ok) {
        if (error)
            *error = failureMessage();
        return QString();
    }
    put(nameTag_, HtmlText::escape(entry.name));
    put(emailTag_, QStringLiteral("<a href=\"mailto:") + HtmlText::attribute(entry.email) +
                       QStringLiteral("\">") + HtmlText::escape(entry.email) + QStringLiteral("</a>"));
    for (int n = 1; n <= 5; ++n)
        put(infoTags_[size_t(n - 1)], HtmlText::escape(entry.info.value(n - 1)));
    // The score appears only when correct/incorrect marking is on.
    put(scoreTag_, marking_ ? scoreText(entry.score) : QString());
    put(tiebreakerTag_,
        pool_.tiebreaker > 0 ? QStringLiteral("Tiebreaker: ") + HtmlText::escape(entry.tie) : QString());
    const QString body = body_->fillValues(values);

    // Entry ID 0 always gets the report menu; any other entry loses it when bracket links open a
    // new window, and its links tag becomes &nbsp;.
    const bool menu = !(newWindow_ && entry.ID != 0);
    const QHash<QString, QString> page{
        {kReportTitle, QStringLiteral("Bracket: ") + HtmlText::escape(entry.name)},
        {kReportLinks, menu ? reportMenu_ : QStringLiteral("&nbsp;")},
        {kReport, body},
    };
    return frame_->fill(page, menu ? QStringList{kReportTitle, kReportLinks} : QStringList{kReportTitle});
}

QString BracketPageBuilder::variableBlock() const {
    QString line1, line2, line3;
    line1.reserve(kTeams * 40);
    for (int n = 1; n <= kTeams; ++n) {
        const TeamClass team = pool_.teams.value(n);
        const QString i = QString::number(n);
        line1 += QStringLiteral("tm[") + i + QStringLiteral("]=\"") + HtmlText::jsString(team.abbr) +
                 QStringLiteral("\"; ");
        if (displayTeamRecords_)
            line1 += QStringLiteral("rec[") + i + QStringLiteral("]=\" (") + HtmlText::jsString(team.record) +
                     QStringLiteral(")\"; ");
        else
            line1 += QStringLiteral("rec[") + i + QStringLiteral("]=\"\";");
        BackgroundTask::yield();
    }
    // The first entry is read as the results; key[g] is the abbreviation of its pick for game g.
    // An empty entry list gives a default EntryClass.
    const EntryClass results = pool_.entries.value(0);
    for (int g = 1; g <= TallyhouseGlobals::kAppNumberOfGames; ++g) {
        line2 += QStringLiteral("key[") + QString::number(g) + QStringLiteral("]=\"") +
                 HtmlText::jsString(pool_.teams.value(pickOf(results, g)).abbr) + QStringLiteral("\"; ");
        BackgroundTask::yield();
    }
    for (int n = 1; n <= kTeams; ++n) {
        line3 += QStringLiteral("tm_elim[") + QString::number(n) + QStringLiteral("]=") +
                 (pool_.teams.value(n).eliminated ? QStringLiteral("true") : QStringLiteral("false")) +
                 QStringLiteral("; ");
        BackgroundTask::yield();
    }
    line3 += usingFirstFour_ ? QStringLiteral("usingFirstFour = true;")
                             : QStringLiteral("usingFirstFour = false;");
    // The indexes are wrapped in commas: "5,12,0,30" becomes ",5,12,0,30,".
    line3 += QStringLiteral("var firstFourStr=\",") +
             HtmlText::jsString(TallyhouseGlobals::FirstFourIndexes(pool_.store)) + QStringLiteral(",\";");
    return line1 + QStringLiteral("\r\n") + line2 + QStringLiteral("\r\n") + line3;
}

QString BracketPageBuilder::BuildBracketJAVA() const {
    // The script goes into the frame before the frame is read for its tags,
    // so the script's own variable marker is found.
    const QString frameText =
        replaceFirst(rc_.GetTemplateContents(QStringLiteral("ReportTemplate.htm")), kSortScript,
                     Resources::text(QStringLiteral("BracketJavaScript.htm")));
    QStringList regionTags;
    QHash<QString, QString> regions;
    for (int n = 1; n <= 4; ++n) {
        regionTags << tag(QStringLiteral("region_"), n);
        regions.insert(regionTags.last(), HtmlText::escape(pool_.regionNames.value(n - 1)));
        BackgroundTask::yield();
    }
    const QString body =
        PageTemplate(rc_.GetTemplateContents(QStringLiteral("BracketJavaTemplate.htm")), regionTags)
            .fill(regions, regionTags);
    const QHash<QString, QString> values{
        {kSubreportLinks, QString()},
        {kSubreportTitle, QString()},
        {kReportTitle, QStringLiteral("Bracket")},
        {kReportLinks, newWindow_ ? QStringLiteral("&nbsp;") : reportMenu_},
        {kDate, rc_.dateLine()},
        {kWebTitle, rc_.GetTitleAndDateString(kWebTitle)},
        {kInitVars, variableBlock()},
        {kReport, body},
        {kStyleImport, bracketStyles(rc_)},
    };
    // Unlike BuildBracket, the frame is read anew on each call, the script inserted first, and
    // every value filled in one pass.
    return PageTemplate(frameText, frameTags())
        .fill(values, newWindow_ ? QStringList{kReportTitle} : QStringList{kReportTitle, kReportLinks});
}
