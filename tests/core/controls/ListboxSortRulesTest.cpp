/*
 * Tests the listbox sort rules: reading a leading number, comparing two rows by column type with a
 * tie-breaker column, parsing dates, spotting totals rows, and producing a sorted row order. Most
 * cases call sortedOrder and compare the first column of the rows in the returned order. In the
 * Report family, totals rows and '--' cells stay at the bottom, while the Typed family sorts by
 * the column's type. One test checks rowBefore pair by pair and triple by triple for a strict weak
 * ordering.
 */
#include <gtest/gtest.h>

#include "core/controls/ListboxSortRules.h"

using namespace ListboxSortRules;

namespace {

// The totals marker as a QString, so it can stand in row cells and in expected lists.
const QString kTotals = QString::fromLatin1(kTotalsMarker);

// Maps an order of row indices, as sortedOrder returns it, to the cells of one column, so a whole
// sort result can be compared as one list.
QStringList firstColumn(const QList<QStringList> &rows, const QList<int> &order, int column = 0) {
    QStringList out;
    for (int i : order)
        out << rows.at(i).at(column);
    return out;
}

// Builds settings whose lists are indexed by column. colType gives the column's type (0 text, 1
// number, 2 date in these tests), and tieBreaker gives the column consulted on a tie, or -1 for
// none.
SortSettings settings(Family family, QList<int> types, QList<int> ties) {
    SortSettings s;
    s.family = family;
    s.colType = std::move(types);
    s.tieBreaker = std::move(ties);
    return s;
}

} // namespace

// Leading blanks are skipped, reading stops at the first character that cannot continue a number,
// and an exponent is read. Text with no number at its start gives 0.
TEST(ListboxSortRules, LeadingNumberReadsTheStartOfTheText) {
    struct Case {
        const char *text;
        double value;
    } cases[] = {{"10", 10}, {"  9.5 pts", 9.5}, {"-3", -3},  {"abc", 0},
                 {"", 0},    {"1e3", 1000},      {".5", 0.5}, {"--", 0}};
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(leadingNumber(QString::fromLatin1(c.text)), c.value) << c.text;
}

// A table of whole sorts: the cells of column 0 in their sorted order.
struct SortCase {
    const char *name;
    Family family;
    QList<int> types;
    QList<int> ties;
    QList<QStringList> rows;
    // The column sorted on and, below it, the sort direction.
    int column;
    bool ascending;
    QStringList expected; // column 0 after the sort
};

class ListboxSortTable : public ::testing::TestWithParam<SortCase> {};

// Each case sorts its rows and compares column 0 in the resulting order; the case name is printed
// on failure.
TEST_P(ListboxSortTable, SortsAsExpected) {
    const SortCase &c = GetParam();
    const QList<int> order = sortedOrder(c.rows, c.column, c.ascending, settings(c.family, c.types, c.ties));
    EXPECT_EQ(firstColumn(c.rows, order), c.expected) << c.name;
}

// Rows shared by the Report cases: a totals row in second place and two '--' cells in column 1, so
// their final places show they are not sorted with the rest.
static const QList<QStringList> kReport = {
    {"Ann", "12"}, {kTotals, "60"}, {"Bob", "--"}, {"Cy", "9"}, {"Di", "--"}, {"Ed", "30"},
};

// A non-number cell such as "x" reads as 0 and sorts before 9. In the single-precision case,
// 16777217 and 16777216 round to the same float, so all three rows tie on column 1 and
// tieBreaker[1] = 0 orders them by column 0. In the Report cases, Cy 9, Ann 12 and Ed 30 sort
// normally, while Bob and Di with '--' keep their original order below them and the totals row
// ends last in both directions. As text, "12" < "30" < "9".
INSTANTIATE_TEST_SUITE_P(Cases, ListboxSortTable,
                         ::testing::Values(SortCase{"number 9 before 10",
                                                    Family::Typed,
                                                    {1},
                                                    {-1},
                                                    {{"10"}, {"9"}, {"x"}},
                                                    0,
                                                    true,
                                                    {"x", "9", "10"}},
                                           SortCase{"number descending",
                                                    Family::Typed,
                                                    {1},
                                                    {-1},
                                                    {{"9"}, {"10"}, {"x"}},
                                                    0,
                                                    false,
                                                    {"10", "9", "x"}},
                                           SortCase{"text column is case-insensitive",
                                                    Family::Typed,
                                                    {0},
                                                    {-1},
                                                    {{"banana"}, {"Apple"}, {"cherry"}},
                                                    0,
                                                    true,
                                                    {"Apple", "banana", "cherry"}},
                                           SortCase{"single precision ties go to the tie-breaker",
                                                    Family::Typed,
                                                    {1, 1},
                                                    {1, 0},
                                                    {{"2", "16777217"}, {"1", "16777216"}, {"3", "16777216"}},
                                                    1,
                                                    true,
                                                    {"1", "2", "3"}},
                                           SortCase{"ThListbox tie on a text column keeps order",
                                                    Family::Typed,
                                                    {0, 1},
                                                    {0, 0},
                                                    {{"b", "5"}, {"a", "5"}},
                                                    1,
                                                    true,
                                                    {"b", "a"}},
                                           SortCase{"descending number tie-breaker reverses too",
                                                    Family::Typed,
                                                    {1, 1},
                                                    {0, 0},
                                                    {{"1", "5"}, {"3", "5"}, {"0", "7"}},
                                                    1,
                                                    false,
                                                    {"0", "3", "1"}},
                                           SortCase{"report: totals and -- stay at the bottom ascending",
                                                    Family::Report,
                                                    {0, 1},
                                                    {0, 0},
                                                    kReport,
                                                    1,
                                                    true,
                                                    {"Cy", "Ann", "Ed", "Bob", "Di", kTotals}},
                                           SortCase{"report: totals and -- stay at the bottom descending",
                                                    Family::Report,
                                                    {0, 1},
                                                    {0, 0},
                                                    kReport,
                                                    1,
                                                    false,
                                                    {"Ed", "Ann", "Cy", "Bob", "Di", kTotals}},
                                           SortCase{
                                               "report: text column keeps the special rows at the bottom",
                                               Family::Report,
                                               {0, 0},
                                               {0, 0},
                                               kReport,
                                               1,
                                               true,
                                               {"Ann", "Ed", "Cy", "Bob", "Di", kTotals}},
                                           SortCase{"report: -- in another column has no effect",
                                                    Family::Report,
                                                    {0, 1},
                                                    {0, 0},
                                                    kReport,
                                                    0,
                                                    true,
                                                    {"Ann", "Bob", "Cy", "Di", "Ed", kTotals}},
                                           SortCase{"report: text tie-breaker apple before Banana",
                                                    Family::Report,
                                                    {0, 1},
                                                    {0, 0},
                                                    {{"Banana", "1"}, {"apple", "1"}},
                                                    1,
                                                    true,
                                                    {"apple", "Banana"}}));

// With colType 1 for the tie-breaker column, 2.1 and 2.2 compare equal while 2 and 3 do not, so
// the tie-breaker compares whole numbers. With tieBreaker -1, equal sort cells give 0.
TEST(ListboxSortRules, TieBreakerReadsWholeNumbers) {
    const SortSettings s = settings(Family::Typed, {1, 1}, {1, 1});
    EXPECT_EQ(compareTyped({"5", "2.1"}, {"5", "2.2"}, 0, s), 0);
    EXPECT_EQ(compareTyped({"5", "2"}, {"5", "3"}, 0, s), -1);
    const SortSettings none = settings(Family::Typed, {1, 1}, {-1, -1});
    EXPECT_EQ(compareTyped({"5", "2"}, {"5", "3"}, 0, none), 0);
}

// Any cell may hold the marker and letter case is ignored, but the spacing must match exactly and
// a leading blank stops the match.
TEST(ListboxSortRules, TotalsMarkerInAnyCellAndAnyCase) {
    EXPECT_TRUE(isTotalsRow({"a", "b", kTotals}));
    EXPECT_TRUE(isTotalsRow({"*****   totals   *****"}));
    EXPECT_FALSE(isTotalsRow({"*****  TOTALS  *****"}));
    EXPECT_FALSE(isTotalsRow({" " + kTotals}));
}

// Date cells sort by their time value whatever their written form, and a cell that is not a date
// sorts before every real date.
TEST(ListboxSortRules, DatesSortByTimeAndABadDateSortsFirstEveryTime) {
    const SortSettings s = settings(Family::Typed, {2}, {-1});
    const QList<QStringList> rows = {{"3/15/2014"}, {"not a date"}, {"3/1/2014 8:00 PM"}, {"2013-12-31"}};
    const QList<int> order = sortedOrder(rows, 0, true, s);
    EXPECT_EQ(firstColumn(rows, order),
              QStringList({"not a date", "2013-12-31", "3/1/2014 8:00 PM", "3/15/2014"}));
    // The same answer every time: the key of a bad date does not depend on the clock.
    EXPECT_EQ(compareTyped({"not a date"}, {"garbage"}, 0, s), 0);
    // A bad date compares below a good one.
    EXPECT_EQ(compareTyped({"not a date"}, {"2013-12-31"}, 0, s), -1);
}

// The comparison must be a strict weak ordering for every pair, the special
// rows included, or a sort may misplace rows or read out of range.
TEST(ListboxSortRules, RowOrderIsAStrictWeakOrdering) {
    // Adds a second totals row that also has '--', plus a non-number 'x', so the special rows meet
    // each other in every pairing.
    const QList<QStringList> rows =
        kReport + QList<QStringList>{{"Fay", "12"}, {"gus", "x"}, {kTotals, "--"}};
    // All four family and direction combinations are checked over every pair and triple of the
    // nine rows: irreflexivity, asymmetry, transitivity, and transitivity of equivalence.
    for (const Family family : {Family::Report, Family::Typed}) {
        for (const bool ascending : {true, false}) {
            const SortSettings s = settings(family, {0, 1}, {0, 0});
            auto less = [&](int a, int b) { return rowBefore(rows.at(a), rows.at(b), 1, ascending, s); };
            for (int a = 0; a < rows.size(); ++a) {
                EXPECT_FALSE(less(a, a));
                for (int b = 0; b < rows.size(); ++b) {
                    EXPECT_FALSE(less(a, b) && less(b, a)) << a << " " << b;
                    for (int c = 0; c < rows.size(); ++c) {
                        if (less(a, b) && less(b, c)) {
                            EXPECT_TRUE(less(a, c));
                        }
                        // Two rows are equivalent when neither comes before the other, and
                        // equivalence must chain as well.
                        const bool eqAB = !less(a, b) && !less(b, a);
                        const bool eqBC = !less(b, c) && !less(c, b);
                        if (eqAB && eqBC) {
                            EXPECT_TRUE(!less(a, c) && !less(c, a));
                        }
                    }
                }
            }
        }
    }
}

// Each form is compared by its seconds value with an equal ISO or US form. 12:00 AM is midnight,
// month names may be full or short, and a month of 13 or an hour of 13 with PM is not a date.
TEST(ListboxSortRules, DateForms) {
    struct Case {
        const char *text;
        const char *sameAs; // nullptr: not a date
    } cases[] = {
        {"3/15/2014", "2014-03-15"},
        {"3/15/2014 8:05 PM", "2014-03-15 20:05"},
        {"3/15/2014 12:00 AM", "2014-03-15"},
        {"March 15, 2014", "2014-03-15"},
        {"Mar 15, 2014", "2014-03-15"},
        {"2014-03-15T20:05:09", "3/15/2014 8:05:09 pm"},
        {"13/45/2014", nullptr},
        {"3/15/2014 13:00 PM", nullptr},
        {"--", nullptr},
        {"", nullptr},
    };
    for (const Case &c : cases) {
        const std::optional<double> got = dateSeconds(QString::fromLatin1(c.text));
        if (!c.sameAs) {
            EXPECT_FALSE(got.has_value()) << c.text;
            continue;
        }
        ASSERT_TRUE(got.has_value()) << c.text;
        // If sameAs itself did not parse, value_or(-1) makes the comparison fail instead of
        // reading an empty optional.
        EXPECT_EQ(*got, dateSeconds(QString::fromLatin1(c.sameAs)).value_or(-1)) << c.text;
    }
}

TEST(ListboxSortRules, ColumnOutsideTheArraysFallsBackToText) {
    const SortSettings s = settings(Family::Typed, {1}, {0});
    // The sort column 1 has no colType entry, so compareTyped gives no answer and sortedOrder
    // falls back to text, putting 'a' before 'b'.
    EXPECT_FALSE(compareTyped({"1", "b"}, {"2", "a"}, 1, s).has_value());
    const QList<QStringList> rows = {{"1", "b"}, {"2", "a"}};
    EXPECT_EQ(sortedOrder(rows, 1, true, s), QList<int>({1, 0}));
    // A tie-breaker outside the arrays leaves equal rows equal.
    const SortSettings badTie = settings(Family::Typed, {1}, {7});
    EXPECT_EQ(compareTyped({"1"}, {"1"}, 0, badTie), 0);
}
