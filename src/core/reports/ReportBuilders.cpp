/*
 * Turns a pool snapshot into the rows of the built-in report tables: standings, the pick summary
 * per team, the side-by-side pick comparison, the what-if standings for the final games and the
 * seed sums. CreateDataSources drives a refresh. It first runs the possibilities analysis, which
 * can write outcome figures into the snapshot's entries. It then builds every table at once on
 * worker threads, each thread working from its own copy of the snapshot. Finally it collects the
 * tables in report order and points each what-if report at its block of tables. Progress and
 * cancellation are checked between these steps.
 */
#include "core/reports/ReportBuilders.h"

#include "core/reports/BracketPages.h"
#include "core/reports/BuiltInReports.h"

#include <QChar>

#include <algorithm>
#include <array>
#include <atomic>
#include <limits>

#include "core/model/ModelGlobals.h"
#include "core/model/ModelText.h"
#include "core/model/PoolSettings.h"
#include "core/model/ScoringSystemClass.h"
#include "core/platform/WorkerPool.h"

namespace ReportBuilders {

namespace {

// The most entries a comparison holds; both compareIndexes and compareIds stop at this count.
constexpr int kCompareLimit = 61;
// The smallest qint32 serves as the ID of the key row, so the row can be recognised after sorting
// and ranking.
constexpr qint32 kKeyRowId = std::numeric_limits<qint32>::min();

// A null pointer means the work cannot be cancelled.
bool cancelled(const std::atomic<bool> *cancel) {
    return cancel && cancel->load();
}

// The pick of game g; 0 for a game the entry does not have.
qint32 pickOf(const EntryClass &e, int game) {
    // A game outside the entry's picks gives 0, which teamOf turns into the empty team.
    return game >= 0 && game <= e.UBoundPicks() ? e.picks(game) : 0;
}

const TeamClass &teamOf(const QList<TeamClass> &teams, qint32 id) {
    static const TeamClass noTeam;
    // Index 0, negative IDs and IDs past the list all give one shared default team, so callers can
    // read its fields without checking.
    return id > 0 && id < teams.size() ? teams.at(id) : noTeam;
}

// Text typed by entrants stays one cell: line breaks become character 31,
// tabs spaces.
QString cellText(const QString &text) {
    // The two-character break "\r\n" is replaced first, so "a\r\nb" becomes "a", char 31, "b"
    // rather than two separators.
    QString t = text;
    t.replace(QLatin1String("\r\n"), QString(QChar(31)));
    t.replace(QLatin1Char('\r'), QChar(31));
    t.replace(QLatin1Char('\n'), QChar(31));
    t.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return t;
}

QString extension(const FileClass &store) {
    return PoolSettings::webReportsExtension(store);
}

// No movement gives "--" and zero gives "n/c". A positive move gets an explicit "+" and the up
// image, for example "[+3] "; a negative move shows the amount as formatted, with the down image.
ReportCell movementCell(const EntryClass &e, const QString &upImage, const QString &downImage) {
    const std::optional<double> movement = e.rankMovement();
    if (!movement)
        return ReportCell::plain(QStringLiteral("--"));
    const double m = *movement;
    if (m == 0)
        return ReportCell::plain(QStringLiteral("n/c"));
    const QString amount = ModelText::formatNumber(m, QString());
    if (m > 0)
        return ReportCell::image(u"[+" + amount + u"] ", upImage);
    return ReportCell::image(u"[" + amount + u"] ", downImage);
}

// A correct pick outranks an eliminated team. A game past the end of correctPicks counts as not
// correct, and with markPicks off every pick is plain.
ReportCell pickCell(const EntryClass &e, const QList<TeamClass> &teams, int game, qint32 team,
                    bool markPicks) {
    const TeamClass &t = teamOf(teams, team);
    if (markPicks) {
        if (game < e.correctPicks.size() && e.correctPicks.at(game))
            return ReportCell::correct(t.abbr);
        if (t.eliminated)
            return ReportCell::eliminated(t.abbr);
    }
    return ReportCell::plain(t.abbr);
}

// The pool settings are read once per table rather than once per row.
struct StandingsSettings {
    bool includeKey = true;
    bool markPicks = true;
    bool compact = true;
    QString numberFormat;
    QString upImage;
    QString downImage;

    explicit StandingsSettings(const FileClass &fc)
        : includeKey(PoolSettings::includeKeyOnReports.get(fc)),
          markPicks(PoolSettings::showEliminatedOnStandings.get(fc)),
          compact(PoolSettings::finalFourCompactFormat.get(fc)),
          numberFormat(PoolSettings::scoringNumberFormat.get(fc)),
          upImage(PoolSettings::reportUpImageUrl.get(fc)),
          downImage(PoolSettings::reportDownImageUrl.get(fc)) {}
};

// The row holds the rank, the movement, the name (linked when link is non-empty, italic for bogus
// entries), the email, five info fields, the score, the upsets score, the maximum score, seven
// round scores, the final-four picks, the tie, and paid. Outcome figures follow at the end only
// when withOutcomes is set.
ReportRow standingsRow(const EntryClass &e, const ReportSnapshot &pool, const StandingsSettings &s,
                       bool withOutcomes, const QString &link) {
    auto number = [&s](double v) { return ReportCell::plain(ModelText::formatNumber(v, s.numberFormat)); };
    ReportRow row;
    row.reserve(34);
    row << ReportCell::plain(e.rank) << movementCell(e, s.upImage, s.downImage)
        << (link.isEmpty() ? ReportCell::plain(cellText(e.name)) : ReportCell::link(cellText(e.name), link))
               .italicized(e.bogus)
        << ReportCell::plain(cellText(e.email));
    // Missing info fields come out as empty cells.
    for (int k = 0; k < 5; ++k)
        row << ReportCell::plain(cellText(e.info.value(k)));
    const EntryClass::FinishFigures figures = e.finishFigures(pool.teamsLeft, pool.settings.payoutPlaces);
    row << number(e.score) << number(e.upsetsScore) << number(figures.maxScore);
    for (int r = 0; r < 7; ++r)
        row << number(e.scores.value(r));
    for (const auto &[game, team] : e.finalFourPicks(s.compact))
        row << pickCell(e, pool.teams, game, team, s.markPicks);
    row << ReportCell::plain(cellText(e.tie))
        << ReportCell::plain(e.paid ? QStringLiteral("Paid") : QStringLiteral("Not Paid"));
    if (!withOutcomes) {
        // CreateDSwhatIfs later pads these rows to 34 cells and writes its scenario label into
        // cell 33.
        row << ReportCell::plain(QString());
        return row;
    }
    for (const QString &cell : figures.cells)
        row << ReportCell::plain(cell);
    row << ReportCell::plain(e.correctPicksPct);
    return row;
}

QString defaultLink(const ReportSnapshot &pool, const EntryClass &e, const QString &ext,
                    QStringList &warnings) {
    // Builds the bracket view of the snapshot; BracketLinks appends any problems to warnings.
    const BracketPool bracketPool{pool.store, pool.entries, pool.teams, pool.regionNames, pool.tiebreaker};
    return BracketLinks::GetBracketWebLink(bracketPool, e, ext, warnings);
}

QString regionText(const QStringList &regions, int r) {
    // A missing region gives an empty string; longer names are cut to three characters.
    return regions.value(r).left(3);
}

} // namespace

// ---------------------------------------------------------------- standings

ReportRows CreateDSstandings(const ReportSnapshot &pool, bool quickPicks, bool withOutcomes,
                             const LinkFn &link, QStringList *warnings) {
    ReportRows rows;
    // Besides returning early, this keeps pool.entries.at(0) valid in the key-row branch below.
    if (pool.entries.isEmpty())
        return rows;
    const StandingsSettings s(pool.store);
    QList<EntryClass> work;
    // The copy holds only entries of the chosen kind, plus the key when includeKey is set. The
    // code takes the last copied entry as the key.
    TallyhouseGlobals::CopyBracketTypes(pool.entries, work, quickPicks, s.includeKey);
    if (work.isEmpty())
        return rows;
    // The key row is told apart by an ID no entry has: The Results has no
    // bracket page of its own, so with one page per entry its row links nowhere.
    if (s.includeKey)
        work.last().ID = kKeyRowId;
    TallyhouseGlobals::SortEntriesByScore(work, 0, int(work.size()) - 1);
    TallyhouseGlobals::SetRankings2(
        work, TallyhouseGlobals::RankingContext::fromPool(pool.tiebreaker, pool.teamsLeft, pool.entries.at(0),
                                                          pool.store));
    const QString ext = extension(pool.store);
    const bool javaBrackets = PoolSettings::useJavascriptBrackets.get(pool.store);
    QStringList ownWarnings;
    // With no warnings list from the caller, the link warnings go into a local list and are
    // discarded.
    QStringList &w = warnings ? *warnings : ownWarnings;
    rows.reserve(work.size());
    for (const EntryClass &e : work) {
        QString address;
        // The key row is normally unlinked. With JavaScript brackets it links to the page of entry
        // 0.
        if (e.ID != kKeyRowId)
            address = link ? link(e, w) : defaultLink(pool, e, ext, w);
        else if (javaBrackets)
            address = link ? link(pool.entries.at(0), w) : defaultLink(pool, pool.entries.at(0), ext, w);
        rows.append(standingsRow(e, pool, s, withOutcomes, address));
    }
    return rows;
}

// ---------------------------------------------------------------- pick summary

ReportRows CreateDSsummary(const ReportSnapshot &pool, bool quickPicks) {
    // Per round, the first and last game numbers counted; round 0 covers games 64 to 67.
    static constexpr int kRoundGames[7][2] = {{64, 67}, {1, 32},  {33, 48}, {49, 56},
                                              {57, 60}, {61, 62}, {63, 63}};
    constexpr int kTeams = 68;
    // Indexed by team ID from 1 to 68, with slot 0 unused; one count per round.
    QList<std::array<qint32, 7>> counts(kTeams + 1, std::array<qint32, 7>{});
    const bool includeBogus = PoolSettings::includeBogusEntries.get(pool.store);
    qint32 n = 0;
    // The loop starts at 1, so entry 0 is never counted.
    for (qsizetype i = 1; i < pool.entries.size(); ++i) {
        const EntryClass &e = pool.entries.at(i);
        if (e.ziviRaz != quickPicks || (e.bogus && !includeBogus))
            continue;
        for (int r = 0; r < 7; ++r) {
            for (int g = kRoundGames[r][0]; g <= kRoundGames[r][1]; ++g) {
                const qint32 team = pickOf(e, g);
                if (team > 0 && team <= kTeams)
                    ++counts[team][r];
            }
        }
        ++n;
    }
    ReportRows rows;
    // No counted entries means no rows, which also keeps the division below from dividing by zero.
    if (n == 0)
        return rows;
    const QStringList targets = TallyhouseGlobals::FirstFourIndexes(pool.store).split(QLatin1Char(','));
    for (int id = 1; id <= kTeams; ++id) {
        // Teams 65 to 68 appear only when their FirstFourIndexes value is non-zero. Team 66 reads
        // the second value, for example; a missing or non-numeric value hides the team.
        if (id > 64 && targets.value(id - 65).trimmed().toInt() == 0)
            continue;
        const TeamClass &t = teamOf(pool.teams, id);
        ReportRow row;
        row.reserve(12);
        row << ReportCell::plain(t.name) << ReportCell::plain(t.abbr) << ReportCell::plain(t.record)
            << ReportCell::plain(QString::number(t.seed))
            << ReportCell::plain(t.eliminated ? QStringLiteral("Eliminated") : QStringLiteral("Still In"));
        for (int r = 0; r < 7; ++r) {
            const qint32 c = counts.at(id)[r];
            // For 3 picks out of 12 entries, the cell is "3 (" plus 0.25 formatted with "#%" plus
            // ")".
            row << ReportCell::plain(QString::number(c) + QStringLiteral(" (") +
                                     ModelText::formatNumber(double(c) / n, QStringLiteral("#%")) +
                                     QLatin1Char(')'));
        }
        rows.append(row);
    }
    return rows;
}

// ---------------------------------------------------------------- comparison

QList<int> compareIndexes(const FileClass &store, const QList<EntryClass> &entries) {
    QList<int> indexes;
    // A stored ID list takes precedence over the index list. An ID of -1 stands for entry 0, and
    // other IDs are searched from index 1; IDs that match nothing are dropped.
    if (PoolSettings::reportsCompareIdArray.present(store)) {
        QList<qint32> ids;
        PoolSettings::reportsCompareIdArray.read(store, ids);
        for (const qint32 id : ids) {
            if (indexes.size() >= kCompareLimit)
                break;
            if (id == -1) {
                if (!entries.isEmpty())
                    indexes.append(0);
                continue;
            }
            for (qsizetype i = 1; i < entries.size(); ++i) {
                if (entries.at(i).ID == id) {
                    indexes.append(int(i));
                    break;
                }
            }
        }
        return indexes;
    }
    // Without IDs, stored indexes are kept only when they fall inside entries. Duplicates are kept
    // in both branches.
    QList<qint32> stored;
    PoolSettings::reportsCompareIndexArray.read(store, stored);
    for (const qint32 i : stored) {
        if (indexes.size() >= kCompareLimit)
            break;
        if (i >= 0 && i < entries.size())
            indexes.append(i);
    }
    return indexes;
}

// The reverse of compareIndexes: index 0 becomes -1, other valid indexes become entry IDs, and
// out-of-range indexes are dropped.
QList<qint32> compareIds(const QList<EntryClass> &entries, const QList<int> &indexes) {
    QList<qint32> ids;
    for (const int i : indexes) {
        if (ids.size() >= kCompareLimit)
            break;
        if (i == 0)
            ids.append(-1);
        else if (i > 0 && i < entries.size())
            ids.append(entries.at(i).ID);
    }
    return ids;
}

void setCompareColumns(ReportClass &report, const QList<EntryClass> &entries, const QList<int> &indexes) {
    // The first two fields (game and label) are kept. Each index then adds a column whose index,
    // order and source column all equal its position, starting at 2 to match the row cells.
    report.fields = report.fields.mid(0, 2);
    for (const int i : indexes) {
        FieldClass f;
        f.index = qint32(report.fields.size());
        // Every index must be valid in entries, since at() is used unchecked.
        f.name = entries.at(i).name;
        f.webName = f.name;
        f.show = true;
        f.order = f.index;
        f.align = 2;
        f.width = QStringLiteral("2*");
        f.sourceCol = f.index;
        f.columnType = 0;
        report.fields.append(f);
    }
}

ReportRows CompareReportCreateDS(const ReportSnapshot &pool, const QList<int> &indexes) {
    struct Round {
        int first;
        int perRegion;
        const char *label;
    };
    static constexpr Round kRounds[] = {
        {1, 8, " Rnd of 32 ("}, {33, 4, " Sweet 16 ("}, {49, 2, " Great 8 ("}, {57, 1, " Final 4 ("}};
    ReportRows rows;
    rows.reserve(63);
    auto addRow = [&](int game, const QString &label) {
        ReportRow row;
        row << ReportCell::plain(QString::number(game)) << ReportCell::plain(label);
        for (const int i : indexes)
            row << ReportCell::plain(teamOf(pool.teams, pickOf(pool.entries.at(i), game)).abbr);
        rows.append(row);
    };
    for (const Round &round : kRounds) {
        for (int r = 0; r < 4; ++r) {
            for (int k = 0; k < round.perRegion; ++k) {
                // A region's games in a round are consecutive. In the Sweet 16, region 2 covers
                // games 33 + 2*4 to 36 + 2*4, that is 41 to 44.
                const int game = round.first + r * round.perRegion + k;
                addRow(game, QLatin1String(round.label) + regionText(pool.regionNames, r) + QLatin1Char(')'));
            }
        }
    }
    // 32 + 16 + 8 + 4 regional rows and these 3 make the 63 rows reserved.
    addRow(61, QStringLiteral(" Finals (Left)"));
    addRow(62, QStringLiteral(" Finals (Right)"));
    addRow(63, QStringLiteral(" Champion"));
    return rows;
}

// ---------------------------------------------------------------- what-if

WhatIfTables CreateDSwhatIfs(const ReportSnapshot &pool, const std::atomic<bool> *cancel) {
    WhatIfTables out;
    // What-ifs exist only with four or two teams left; any other count gives empty tables.
    if ((pool.teamsLeft != 4 && pool.teamsLeft != 2) || pool.entries.isEmpty())
        return out;
    const EntryClass &results = pool.entries.at(0);
    // Each scenario: the winners of games 61, 62 and 63.
    struct Scenario {
        qint32 g61, g62, champion, runnerUp;
    };
    QList<Scenario> scenarios;
    // The winners of games 57 to 60 meet as 57/58 against 59/60, and either finalist may win. That
    // gives 2 × 2 × 2 = 8 scenarios; with two teams left there are 2.
    if (pool.teamsLeft == 4) {
        const qint32 t[5] = {0, pickOf(results, 57), pickOf(results, 58), pickOf(results, 59),
                             pickOf(results, 60)};
        for (int i = 1; i <= 2; ++i) {
            for (int j = 3; j <= 4; ++j) {
                scenarios.append({t[i], t[j], t[i], t[j]});
                scenarios.append({t[i], t[j], t[j], t[i]});
            }
        }
    } else {
        const qint32 f1 = pickOf(results, 61);
        const qint32 f2 = pickOf(results, 62);
        scenarios.append({f1, f2, f1, f2});
        scenarios.append({f1, f2, f2, f1});
    }
    for (const Scenario &s : scenarios) {
        if (cancelled(cancel))
            return out;
        // Each scenario scores its own copy, so scenarios never see each other's picks or
        // eliminations.
        ReportSnapshot scenario = pool; // the pool itself is never touched
        EntryClass &key = scenario.entries[0];
        if (key.UBoundPicks() < 63) {
            out.error = QStringLiteral("The Results has no final games to play out.");
            return out;
        }
        key.setPicks(61, s.g61);
        key.setPicks(62, s.g62);
        key.setPicks(63, s.champion);
        // The scenario's losers are out of the tournament.
        for (const qint32 loser : {pickOf(results, 57), pickOf(results, 58), pickOf(results, 59),
                                   pickOf(results, 60), s.g61, s.g62}) {
            // Every Final Four team and finalist except the scenario's champion is marked
            // eliminated; IDs outside the team list are skipped.
            if (loser != s.champion && loser > 0 && loser < scenario.teams.size())
                scenario.teams[loser].eliminated = true;
        }
        ScoringSystemClass engine(key, scenario.teams, scenario.settings, scenario.topology);
        const QString problem = engine.ScoreAllEntries(scenario.entries);
        // A scoring problem discards the tables already built, so the result holds either all
        // scenarios or none.
        if (!problem.isEmpty()) {
            out.error = problem;
            out.labels.clear();
            out.main.clear();
            out.quickPicks.clear();
            return out;
        }
        const QString label = teamOf(pool.teams, s.champion).abbr + QStringLiteral(" over ") +
                              teamOf(pool.teams, s.runnerUp).abbr;
        out.labels.append(label);
        for (const bool quick : {false, true}) {
            ReportRows rows = CreateDSstandings(scenario, quick, false);
            for (ReportRow &row : rows) {
                // Each row is padded to 34 cells so the label always lands in cell 33, whatever
                // the row length.
                while (row.size() < 34)
                    row.append(ReportCell::plain(QString()));
                row[33] = ReportCell::plain(label);
            }
            (quick ? out.quickPicks : out.main).append(rows);
        }
    }
    return out;
}

// ---------------------------------------------------------------- seed sums

QStringList seedSumHeadings() {
    // Eight headings matching the eight cells of each SeedSums row.
    return {QStringLiteral("Name"),  QString(),
            QStringLiteral("Sum 1"), QStringLiteral("Sum 2"),
            QStringLiteral("Sum 3"), QStringLiteral("Sum 4"),
            QStringLiteral("Sum 5"), QStringLiteral("Sum 6")};
}

ReportRows SeedSums(const QList<EntryClass> &entries, const QList<TeamClass> &teams) {
    // Six rounds; the game 64–67 round counted in the pick summary is left out here.
    static constexpr int kRoundGames[6][2] = {{1, 32}, {33, 48}, {49, 56}, {57, 60}, {61, 62}, {63, 63}};
    ReportRows rows;
    rows.reserve(entries.size());
    for (const EntryClass &e : entries) {
        ReportRow row;
        row << ReportCell::plain(cellText(e.name)) << ReportCell::plain(QString());
        for (const auto &range : kRoundGames) {
            qint32 sum = 0;
            for (int g = range[0]; g <= range[1]; ++g)
                sum += teamOf(teams, pickOf(e, g)).seed;
            row << ReportCell::plain(QString::number(sum));
        }
        rows.append(row);
    }
    return rows;
}

// ---------------------------------------------------------------- the refresh

ReportTables CreateDataSources(ReportSnapshot snapshot, const Callbacks &callbacks) {
    // The snapshot is taken by value, so the analysis below writes into this refresh's copy only.
    ReportTables out;
    out.reports = snapshot.reports;
    out.revision = snapshot.revision;
    auto progress = [&callbacks](int value, int maximum, const QString &status) {
        if (callbacks.progress)
            callbacks.progress(value, maximum, status);
    };
    // Returns whether the refresh was cancelled, and marks the output cancelled when it was.
    auto stop = [&]() {
        if (!cancelled(callbacks.cancel))
            return false;
        out.cancelled = true;
        return true;
    };
    const QString gathering = QStringLiteral("Gathering Data...");

    // The possibilities analysis, when few enough teams are left.
    const qint32 n = snapshot.teamsLeft;
    // The analysis runs for 2 to 16 teams left. It asks first unless the setting says not to or no
    // ask callback is given.
    if (n <= 16 && n >= 2) {
        const bool dontAsk = PoolSettings::dontAskForPossibleOutcomes.get(snapshot.store);
        const bool run = dontAsk || !callbacks.askPossibilities || callbacks.askPossibilities();
        if (run) {
            progress(0, BuiltInReports::kProgressSteps, QStringLiteral("Calculating Possible Outcomes..."));
            Possibilities::Input input;
            input.poolEntries = snapshot.entries;
            input.poolTeams = snapshot.teams;
            input.settings = snapshot.settings;
            input.topology = snapshot.topology;
            input.teamsLeft = n;
            input.payoutPlaces = snapshot.settings.payoutPlaces;
            Possibilities::Result result = Possibilities::Run(input, callbacks.cancel, {}, callbacks.threads);
            if (result.status == Possibilities::Result::Status::Cancelled || stop()) {
                out.cancelled = true;
                return out;
            }
            // Only a completed result that Apply could write into the entries is kept. Those
            // figures then feed the standings built below.
            if (result.status == Possibilities::Result::Status::Completed &&
                Possibilities::Apply(result, snapshot.entries)) {
                out.possibilities = result;
            } else if (result.status == Possibilities::Result::Status::Busy) {
                out.errors.append(QStringLiteral("The possible outcomes are being computed already; the "
                                                 "standings show the last figures."));
            } else {
                out.errors.append(result.message.isEmpty() ? Possibilities::kFailedMessage : result.message);
            }
        }
    }
    if (stop())
        return out;

    // The tables are built side by side on the worker threads, each from a
    // copy of the pool of its own, and then taken in their order here (a
    // bracketLink callback is called from those threads). Job 0 makes the
    // what-ifs, job k the k-th fixed table.
    using BuiltInReports::Builder;
    // Slot 1 + the table position of each fixed-table report points to that report. Every job
    // other than the what-if job must get a report here, since the workers dereference the slot
    // unchecked.
    std::array<const BuiltInReports::Report *, BuiltInReports::kJobs> jobReport{};
    for (const BuiltInReports::Report &r : BuiltInReports::kReports) {
        if (BuiltInReports::hasFixedTable(r))
            jobReport[size_t(1 + BuiltInReports::tablePosition(r.index))] = &r;
    }
    // Computed once before the threads start and only read by them.
    const QList<int> chosen = compareIndexes(snapshot.store, snapshot.entries);
    struct Built {
        ReportRows rows;
        QStringList linkWarnings;
        WhatIfTables whatIfs;
    };
    std::array<Built, BuiltInReports::kJobs> built;
    // Each thread claims the next job number with a post-increment, so every job runs exactly once
    // and only the claiming thread writes its slot in built.
    std::atomic<int> nextJob{0};
    const LinkFn link = callbacks.bracketLink;
    const std::atomic<bool> *const cancel = callbacks.cancel;
    WorkerPool::run(std::min(WorkerPool::maxParts(), BuiltInReports::kJobs),
                    [&built, &nextJob, &jobReport, &chosen, &link, cancel, snapshot](int) {
                        // Each worker copies the snapshot again, so no two threads share a pool.
                        const ReportSnapshot pool = snapshot;
                        for (int job = nextJob++; job < BuiltInReports::kJobs; job = nextJob++) {
                            Built &b = built[size_t(job)];
                            if (job == BuiltInReports::kWhatIfJob) {
                                // Among the jobs, only the what-ifs check cancel; the fixed tables
                                // run to the end.
                                b.whatIfs = CreateDSwhatIfs(pool, cancel);
                                continue;
                            }
                            const BuiltInReports::Report &r = *jobReport[size_t(job)];
                            switch (r.builder) {
                            case Builder::Standings:
                                b.rows = CreateDSstandings(pool, r.quickPicks, true, link, &b.linkWarnings);
                                break;
                            case Builder::PickSummary:
                                b.rows = CreateDSsummary(pool, r.quickPicks);
                                break;
                            case Builder::Comparison:
                                b.rows = CompareReportCreateDS(pool, chosen);
                                break;
                            case Builder::WhatIfs: // job 0
                            case Builder::None:
                                break;
                            }
                        }
                    });

    // A table's position in out.tables is what a report's sourceIndex refers to.
    auto add = [&out](qint32 report, ReportRows rows) { out.tables.append({report, std::move(rows)}); };
    int step = 0;
    // The fixed tables first, in the order of their reports.
    for (const BuiltInReports::Report &r : BuiltInReports::kReports) {
        if (!BuiltInReports::hasFixedTable(r))
            continue;
        // The same slot mapping as when the jobs were assigned, so each report gets the rows built
        // for it.
        Built &b = built[size_t(1 + BuiltInReports::tablePosition(r.index))];
        if (r.builder == Builder::Comparison && out.reports.size() > r.index)
            setCompareColumns(out.reports[r.index], snapshot.entries, chosen);
        add(r.index, std::move(b.rows));
        out.linkWarnings << b.linkWarnings;
        // On cancellation the tables gathered so far are returned, with cancelled set.
        if (stop())
            return out;
        progress(++step, BuiltInReports::kProgressSteps, gathering);
    }

    // Then the what-if tables of each group, one per scenario.
    WhatIfTables whatIfs = std::move(built[BuiltInReports::kWhatIfJob].whatIfs);
    if (!whatIfs.error.isEmpty())
        out.errors.append(whatIfs.error);
    for (const BuiltInReports::Report &whatIf : BuiltInReports::kReports) {
        if (whatIf.builder != Builder::WhatIfs)
            continue;
        const qint32 report = whatIf.index;
        const QList<ReportRows> &tables = whatIf.quickPicks ? whatIfs.quickPicks : whatIfs.main;
        // The position of this group's first table, so the report can find its scenario tables in
        // order.
        const qint32 first = qint32(out.tables.size());
        if (report < out.reports.size()) {
            ReportClass &r = out.reports[report];
            r.sourceIndex = first;
            if (tables.isEmpty()) {
                // No scenarios: a plain table report with one empty table,
                // so the sub-report chooser never opens on nothing.
                r.subreportCount = 0;
                // A negative sub-report choice is left as it is.
                if (r.subreport >= 0)
                    r.subreport = ReportClass::kTable;
            } else {
                // The sub-report count is the last scenario index; eight scenarios give 7. A
                // stored choice outside 0 to 7 falls back to 0.
                r.subreportCount = qint32(tables.size()) - 1;
                if (r.subreport < 0 || r.subreport > r.subreportCount)
                    r.subreport = 0;
            }
        }
        // One empty table is still added, so sourceIndex points at a real table.
        if (tables.isEmpty())
            add(report, ReportRows());
        for (const ReportRows &rows : tables)
            add(report, rows);
        progress(++step, BuiltInReports::kProgressSteps, gathering);
    }
    // The last step always reports full progress, whatever count step reached.
    progress(BuiltInReports::kProgressSteps, BuiltInReports::kProgressSteps,
             QStringLiteral("Generating Reports..."));
    return out;
}

} // namespace ReportBuilders
