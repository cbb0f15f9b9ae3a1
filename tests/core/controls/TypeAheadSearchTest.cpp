/*
 * Tests two list-control helpers and a row-height function. TypeAheadSearch turns timed key
 * presses into a search text and picks a row from a count and a row reader. EditListboxColumns
 * holds per-column flags, parses an editable-column list and finds the next editable visible cell.
 * Typist keeps the last row a search chose. Most tests run a table of cases, each with fresh
 * objects, so no search text or timing carries over from one case to the next.
 */
#include <gtest/gtest.h>

#include "core/controls/EditListboxColumns.h"
#include "core/controls/TypeAheadSearch.h"

namespace {

// Types keys into a search over fixed rows; each key is (text, ticks).
struct Typist {
    // The reader lambda reads these rows on every key, so rows added between keys are seen by the
    // next press.
    QStringList rows;
    TypeAheadSearch search;
    // Stays -1 until a result names a row; a key that finds nothing leaves the earlier choice.
    int selected = -1;

    TypeAheadSearch::Result key(const QString &k, qint64 ticks, bool modifiers = false,
                                bool ownerTook = false) {
        // The row count and reader are passed on each press, so the search keeps no copy of the
        // rows.
        const TypeAheadSearch::Result r = search.keyPress(k, modifiers, ownerTook, ticks, int(rows.size()),
                                                          [this](int i) { return rows.at(i); });
        if (r.selectRow >= 0)
            selected = r.selectRow;
        return r;
    }
};

} // namespace

// Matching ignores case and picks the first row at or after the search text in alphabetical order:
// "bz" passes "banana" and stops at "Cherry" (2), and "z" has nothing after it, so the choice
// stays -1.
TEST(TypeAheadSearch, SelectsByTheBeginningOfTheText) {
    struct Case {
        QList<QPair<QString, qint64>> keys;
        int expected; // row of Apple(0), banana(1), Cherry(2), or -1 for no change
    } cases[] = {
        {{{"b", 1000}}, 1},
        {{{"b", 1000}, {"a", 1010}}, 1},
        {{{"c", 1000}, {"h", 1010}}, 2},
        {{{"b", 1000}, {"z", 1010}}, 2},
        {{{"z", 1000}}, -1},
        {{{"B", 1000}, {"A", 1029}}, 1},
        {{{"c", 1000}, {"a", 1030}}, 0}, // a pause of 30 ticks starts a new search
        {{{"b", 1000}, {"b", 1010}}, 2}, // "bb", not a step to the next row beginning with b
    };
    // A fresh Typist per case, so one case's burst cannot extend the next case's search text.
    for (const Case &c : cases) {
        Typist t;
        t.rows = {"Apple", "banana", "Cherry"};
        for (const auto &k : c.keys)
            EXPECT_TRUE(t.key(k.first, k.second).consumed);
        EXPECT_EQ(t.selected, c.expected) << c.keys.first().first.toStdString();
    }
}

TEST(TypeAheadSearch, ChoosesInAlphabeticalOrderWhateverTheListOrder) {
    Typist t;
    t.rows = {"Bob", "Bea", "Al"};
    t.key("b", 1000);
    // Alphabetical order, not list order: "Bea" (row 1) comes before "Bob" (row 0).
    EXPECT_EQ(t.selected, 1);
    // A new burst with the same letter finds the same row again; it does
    // not step on to the next row that begins with it.
    t.key("b", 2000);
    EXPECT_EQ(t.selected, 1);
    // "bo" is typed within the burst and moves past "Bea" to "Bob" at row 0.
    t.key("o", 2010);
    EXPECT_EQ(t.selected, 0);
}

TEST(TypeAheadSearch, NonTypingKeysAndOwnerKeysRestartTheSearch) {
    Typist t;
    t.rows = {"", "Zed", "Apple"};
    // A key that is not text is not consumed and chooses nothing.
    EXPECT_FALSE(t.key(QString(QChar(0x1F)), 1000).consumed); // down arrow
    EXPECT_FALSE(t.key("a", 1001, true).consumed);            // with a modifier
    EXPECT_EQ(t.selected, -1);
    // An arrow key's control character sorts before all text: the first
    // non-empty row in order is chosen.
    t.key(QString(QChar(0x1C)), 2000);
    t.key("b", 2010);
    // The control character stays in the search text rather than being dropped.
    EXPECT_EQ(t.search.searchText(), QString(QChar(0x1C)) + "b");
    EXPECT_EQ(t.selected, 2);

    Typist owner;
    owner.rows = {"Apple", "banana"};
    // The owner took this key, so it is not consumed; the expectation on searchText shows it still
    // starts the text that the next key extends to "xb".
    EXPECT_FALSE(owner.key("x", 1000, false, true).consumed);
    owner.key("b", 1010);
    EXPECT_EQ(owner.search.searchText(), "xb");
}

TEST(TypeAheadSearch, EmptyListAndDuplicatesAndChangedRows) {
    Typist empty;
    // Even with no rows the key is consumed; nothing can be chosen.
    EXPECT_TRUE(empty.key("a", 1000).consumed);
    EXPECT_EQ(empty.selected, -1);

    Typist dup;
    dup.rows = {"Bob", "bob", "Al"};
    dup.key("b", 1000);
    // "Bob" and "bob" tie when case is ignored, so either row is accepted.
    EXPECT_TRUE(dup.selected == 0 || dup.selected == 1);

    Typist grow;
    grow.rows = {"Apple"};
    grow.key("b", 1000);
    EXPECT_EQ(grow.selected, -1);
    grow.rows << "Banana";
    grow.key("a", 1010);
    // "ba", still one burst 10 ticks later, now meets the added "Banana".
    EXPECT_EQ(grow.selected, 1);
}

// Four columns per case; the flag is which columns the list marks, inverted when false ("0" with
// false leaves every column but 0 editable). "1,7" ignores 7 beyond the count and still succeeds;
// "2,-1,3" fails and does not reach 3.
TEST(EditListboxColumns, EditableColumnsTable) {
    struct Case {
        const char *text;
        bool editable;
        QList<bool> expected;
        bool ok;
    } cases[] = {
        {"1,3", true, {false, true, false, true}, true},      {"0", false, {false, true, true, true}, true},
        {"1,7", true, {false, true, false, false}, true},     {"x", true, {true, false, false, false}, true},
        {"2,-1,3", true, {false, false, true, false}, false},
    };
    for (const Case &c : cases) {
        EditListboxColumns cols;
        // Sizing first gives the flag list its four entries before the text is parsed.
        cols.UpdateColumnCount(4);
        EXPECT_EQ(cols.EditableColumns(QString::fromLatin1(c.text), c.editable), c.ok) << c.text;
        EXPECT_EQ(cols.ColumnIsEditable, c.expected) << c.text;
    }
}

// Growing keeps each existing value and fills new columns with editable true, number false, type 0
// and tiebreaker 0; shrinking drops from the end.
TEST(EditListboxColumns, UpdateColumnCountKeepsExistingColumns) {
    EditListboxColumns cols;
    cols.UpdateColumnCount(2);
    cols.ColumnIsEditable = {false, false};
    cols.ColumnIsNumber = {true, false};
    cols.ColType = {1, 6};
    cols.ColumnTieBreaker = {-1, 1};
    cols.UpdateColumnCount(3);
    EXPECT_EQ(cols.ColumnIsEditable, QList<bool>({false, false, true}));
    EXPECT_EQ(cols.ColumnIsNumber, QList<bool>({true, false, false}));
    EXPECT_EQ(cols.ColType, QList<int>({1, 6, 0}));
    EXPECT_EQ(cols.ColumnTieBreaker, QList<int>({-1, 1, 0}));
    cols.UpdateColumnCount(1);
    EXPECT_EQ(cols.ColType, QList<int>({1}));
    EXPECT_EQ(cols.ColumnIsEditable, QList<bool>({false}));

    EditListboxColumns d;
    d.UpdateColumnCount(4);
    d.ColumnIsEditable = {false, false, false, false};
    d.SetDefaults(3, 2);
    EXPECT_EQ(d.ColumnIsEditable, QList<bool>({false, false, false, false}));
    d.SetDefaults(2, -1);
    // SetDefaults(3, 2) leaves every flag false; SetDefaults(2, -1) makes columns 2 to the end
    // editable.
    EXPECT_EQ(d.ColumnIsEditable, QList<bool>({false, false, true, true}));
}

// The start column itself is tried first, then the search wraps: right from 4 stays at 4, right
// from 5 wraps to 1, left from 0 wraps to 4; column 2 is editable but hidden, so it is passed
// over.
TEST(EditListboxColumns, NextEditableCellWrapsAndSkipsHiddenColumns) {
    EditListboxColumns cols;
    cols.UpdateColumnCount(5);
    cols.ColumnIsEditable = {false, true, true, false, true};
    auto hidden = [](int c) { return c == 2; };
    struct Case {
        bool right;
        int start;
        int expected;
    } cases[] = {
        {true, 2, 4},  {true, 5, 1},   {true, 0, 1},  {true, 4, 4},
        {false, 3, 1}, {false, -1, 4}, {false, 0, 4}, {false, 1, 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.right ? cols.nextRight(c.start, hidden) : cols.nextLeft(c.start, hidden), c.expected)
            << c.right << " " << c.start;

    // No visible editable column: the search ends and finds nothing.
    cols.ColumnIsEditable = {false, false, true, false, false};
    // The only editable column is the hidden one, so both directions give -1 after one full turn.
    EXPECT_EQ(cols.nextRight(0, hidden), -1);
    EXPECT_EQ(cols.nextLeft(4, hidden), -1);
    EditListboxColumns none;
    // Never sized, so there are no columns to try.
    EXPECT_EQ(none.nextRight(0, hidden), -1);
}

TEST(EditListboxColumns, TextSizeSteps) {
    // The height scales by the ratio of the last two sizes: 20 × 11 / 10 = 22. A negative height
    // stays as it is, and a zero base size leaves 20 unchanged.
    EXPECT_EQ(scaledRowHeight(20, 10, 11), 22);
    EXPECT_EQ(scaledRowHeight(20, 10, 9), 18);
    EXPECT_EQ(scaledRowHeight(-1, 10, 11), -1);
    EXPECT_EQ(scaledRowHeight(20, 0, 1), 20);
}
