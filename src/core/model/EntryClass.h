#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

class ScoringSystemClass;
class TeamClass;
struct ScoreTable;

// One pool entry: a filled-in bracket with its scores, rank and finishing-place
// counts. Element 0 of a pool's entry list is The Results, in the same encoding.
//
// Picks: picksArray[g] is the picked team's ID for game g (1-67), 0 for no pick,
// or the negated ID for a pick that does not count.
class EntryClass {
public:
    // Sizes the pick arrays for numberOfGames games (upper bound numberOfGames).
    explicit EntryClass(int numberOfGames = -1); // -1: TallyhouseGlobals::kAppNumberOfGames (67)

    QStringList base{QString()}; // rank history; element k is the rank at baseline k
    double bestPossScore = 0;
    double bestScore = 0;
    bool bogus = false;
    QList<bool> correctPicks; // upper bound = number of games
    QString correctPicksPct;
    QString email;
    QList<qint32> finish{0, 0, 0, 0, 0, 0}; // element p: outcomes finishing in place p
    // The number of outcomes finish and bestPossScore were counted over; 0 when
    // they are not counts for the current results (never counted, or counted
    // before the results, the entries or the scoring last changed).
    qint64 finishOutcomes = 0;
    qint32 ID = 0;
    QStringList info{QString(), QString(), QString(), QString(), QString()};
    QString name;
    bool paid = false;
    QList<qint32> picksArray; // upper bound = number of games
    bool ziviRaz = false;
    QString rank;
    double score = 0;
    QList<double> scores{0, 0, 0, 0, 0, 0, 0}; // per round, index 0 (First Four) to 6 (final)
    QString tie;
    double upsetsScore = 0;

    static const QString kScoreErrorMessage; // "ERROR: Problem occured when calclulating score"

    // Best payout place still reachable in some remaining outcome, 0 when none.
    qint32 GetBestFinish() const;
    // The entry's standings row: TAB-separated cells (see the standings report).
    // Raises bestScore to bestPossScore when that is larger.
    QString GetDataSourceStandings(const QList<TeamClass> &teams, qint32 teamsLeft, bool withPossibilities,
                                   bool markPicks, const QString &nameSuffix, bool compactFinalFour,
                                   const QString &numberFormat, const QString &upImage = QString(),
                                   const QString &downImage = QString());
    qint32 GetFirstPoss() const;
    qint32 GetMoneyPoss() const;

    // The standings' finish cells: best finish, first-place count and share,
    // paid-place count and share, and the best score still reachable.
    struct FinishFigures {
        QStringList cells; // five cells; all empty when there are no current figures
        double maxScore = 0;
    };
    // With one team left the tournament is decided and the figures are final:
    // the entry's own rank (a bogus entry has none) gives one outcome, won or
    // not, paid or not. With 2 to 16 left they are the current counts, each share
    // divided by the outcomes counted; with no current counts, or more than 16
    // teams left, the cells are empty and the best score is the scoring's own.
    FinishFigures finishFigures(qint32 teamsLeft, qint32 payoutPlaces) const;
    // Rank change between the last two baselines; a rise or fall ends with the
    // image markup given for it.
    QString GetMovement(const QString &upImage = QString(), const QString &downImage = QString()) const;
    // Seven pick cells: First Four games 67, 66, 65, then champion, runner-up and
    // the two other Final Four teams; each followed by a TAB.
    QString GetNewFinalFourFormat(const QList<TeamClass> &teams, bool markPicks) const;
    // The seven picks of the standings' final-four block as (game, team) pairs:
    // compact, the First Four games 67, 66, 65, then champion, runner-up and the
    // two other Final Four teams, each with the game it was taken from; else the
    // picks of games 63 down to 57.
    QList<QPair<int, qint32>> finalFourPicks(bool compact) const;
    // The rank change between the last two baselines (positive: a climb);
    // nothing with fewer than two baselines.
    std::optional<double> rankMovement() const;
    // The team shown for game g (absolute value of the stored pick).
    qint32 picks(int game) const;
    // Stores the pick for game g unchanged, sign included.
    void setPicks(int game, qint32 value);
    // Appends one game holding 0 (the argument is not stored).
    void picksAppend(qint32 unused = 0);
    // The comparison text: name, e-mail, tiebreaker, flags, info fields and the
    // picks as shown, without separators.
    QString ToString() const;
    int UBoundPicks() const { return int(picksArray.size()) - 1; }
    // Scores the entry against the engine's key. False (the fields written so far
    // kept) when a pick is not a team of the engine's team list.
    bool UpdateScores(const ScoringSystemClass &engine);
    // The same with the engine's per-game table (ScoringSystemClass::scoreTable),
    // made once for many entries; the table keeps the percentage texts it makes.
    bool UpdateScores(ScoreTable &table);
    // Scores every entry of the list with the table, exactly as one by one,
    // on up to `threads` threads for a large list. False when any entry failed.
    static bool UpdateScores(QList<EntryClass> &entries, ScoreTable &table, int threads = 1);
    void ZeroPicksArray();

private:
    QString pickCell(const QList<TeamClass> &teams, int game, qint32 team, bool markPicks) const;
};
