/*
 * Exercises FileClass's stored forms for families of keys. Arrays are a "NElements" count plus
 * "Name(i)" elements, list boxes are NRows/NCols/CWidths with Cell and Sel keys, popup menus are
 * Items/Item/Selection, and window bounds are one comma-joined string. Most tests write through a
 * setter, rebuild a FileClass from WriteDataString() or from hand-made text of tab-separated
 * key/value pairs ended by carriage returns, and read back through the matching getter. Other
 * tests feed damaged counts and check three things: getters refuse them, leave the caller's value
 * alone and name the key in the problem text; setters drop every surplus key of a longer earlier
 * write.
 */
#include <gtest/gtest.h>

#include "core/store/ControlModels.h"
#include "core/store/FileClass.h"

namespace {

// Gives the keys that begin with prefix, sorted so a test can compare them with a fixed list
// whatever order FileClass keeps them in. The match is a plain prefix, so any other key starting
// with the same letters is caught too.
QStringList keysStartingWith(const FileClass &fc, const QString &prefix) {
    QStringList out;
    for (const QString &k : fc.Keys()) {
        if (k.startsWith(prefix))
            out.append(k);
    }
    out.sort();
    return out;
}

// Each typed setter must round-trip through the text form. The string array carries a CR/LF pair,
// a tab and an empty element, to show these survive the separators between keys and values.
TEST(FileClassArrays, RoundTripEveryKind) {
    FileClass fc;
    const QStringList names{"EAST", "WEST", "line\r\nbreak\ttab", QString(), "FINAL FOUR"};
    fc.SetArrayString("Region Names", names);
    fc.SetArrayDouble("Payout Percentages", {50, 30.5, 19.5});
    fc.SetArrayInteger("Reports Compare Index Array", {3, -1, 0});
    fc.SetArrayBoolean("B", {true, false});
    fc.SetArraySingle("S", {0.1f, 2.5f});

    const FileClass back(fc.WriteDataString(), nullptr);
    QStringList s;
    QList<double> d;
    QList<qint32> i;
    QList<bool> b;
    QList<float> f;
    EXPECT_TRUE(back.GetArrayString("Region Names", s));
    EXPECT_TRUE(back.GetArrayDouble("Payout Percentages", d));
    EXPECT_TRUE(back.GetArrayInteger("Reports Compare Index Array", i));
    EXPECT_TRUE(back.GetArrayBoolean("B", b));
    EXPECT_TRUE(back.GetArraySingle("S", f));
    EXPECT_EQ(s, names);
    EXPECT_EQ(d, (QList<double>{50, 30.5, 19.5}));
    EXPECT_EQ(i, (QList<qint32>{3, -1, 0}));
    EXPECT_EQ(b, (QList<bool>{true, false}));
    EXPECT_EQ(f, (QList<float>{0.1f, 2.5f}));
    // NElements holds the last index rather than the size: five names store 4, and the fifth
    // element is the key "Region Names(4)".
    EXPECT_EQ(back.GetInteger("Region Names NElements", 0), 4);
    EXPECT_EQ(back.GetString("Region Names(4)", ""), "FINAL FOUR");
}

// An empty array is stored as its count key alone, with -1, one below the 0 that a single element
// gets. Reading it empties the caller's list instead of keeping its three values.
TEST(FileClassArrays, EmptyArrayAndOneElement) {
    FileClass fc;
    fc.SetArrayInteger("E", {});
    EXPECT_EQ(keysStartingWith(fc, "E"), QStringList{"E NElements"});
    EXPECT_EQ(fc.GetInteger("E NElements", 0), -1);
    QList<qint32> values{1, 2, 3};
    fc.GetArrayInteger("E", values);
    EXPECT_TRUE(values.isEmpty());

    // A count of 0 with the one key "O(0)" reads as a one-element list.
    FileClass one(QStringLiteral("O NElements\t0\rO(0)\t9\r"), nullptr);
    one.GetArrayInteger("O", values);
    EXPECT_EQ(values, QList<qint32>{9});
}

TEST(FileClassArrays, CallersArrayIsTheDefault) {
    // Only "A(1)" matters to the first read here; with no "A NElements" key the caller's three
    // values keep their size.
    const FileClass fc(QStringLiteral("A(1)\tx\rG NElements\t3\rG(0)\ta\r"), nullptr);
    QStringList values{"p", "q", "r"};
    fc.GetArrayString("A", values); // no count key: size kept, present elements replaced
    EXPECT_EQ(values, QStringList({"p", "x", "r"}));

    // A count of 2 makes the list three long although the caller gave one value. G(0) replaces the
    // true with false, and the missing G(1) and G(2) read as false rather than repeating the
    // caller's true.
    QList<bool> flags{true};
    FileClass grows(QStringLiteral("G NElements\t2\rG(0)\tfalse\r"), nullptr);
    grows.GetArrayBoolean("G", flags);
    EXPECT_EQ(flags, (QList<bool>{false, false, false}));
}

// Writing three values over five must delete A(3) and A(4), leaving the count and three elements;
// writing five again brings back six keys with count 4.
TEST(FileClassArrays, ShorterWriteRemovesTheOldTail) {
    FileClass fc;
    fc.SetArrayInteger("A", {1, 2, 3, 4, 5});
    fc.SetArrayInteger("A", {7, 8, 9});
    EXPECT_EQ(keysStartingWith(fc, "A"), QStringList({"A NElements", "A(0)", "A(1)", "A(2)"}));
    EXPECT_EQ(fc.GetInteger("A NElements", 0), 2);
    fc.SetArrayInteger("A", {1, 2, 3, 4, 5});
    EXPECT_EQ(fc.GetInteger("A NElements", 0), 4);
    EXPECT_EQ(keysStartingWith(fc, "A").size(), 6);
}

// Each count here is refused, the top of the int range, -5 and 100000 alike. The getter returns
// false, leaves the caller's {4, 5} as they were, and names the count key in the problem text.
TEST(FileClassArrays, AbsurdCountsAreRefusedAndLeaveTheArray) {
    for (const char *count : {"2147483647", "-5", "100000"}) {
        const FileClass fc(QStringLiteral("A NElements\t%1\rA(0)\t1\r").arg(QLatin1String(count)), nullptr);
        QList<qint32> values{4, 5};
        QString problem;
        EXPECT_FALSE(fc.GetArrayInteger("A", values, &problem)) << count;
        EXPECT_EQ(values, (QList<qint32>{4, 5}));
        EXPECT_TRUE(problem.contains("A NElements")) << problem.toStdString();
    }
    // Writing over an absurd family does not chase two billion keys.
    FileClass fc(QStringLiteral("A NElements\t2147483647\rA(0)\t1\r"), nullptr);
    fc.SetArrayInteger("A", {});
    // The result is the usual empty form, a count of -1.
    EXPECT_EQ(fc.GetInteger("A NElements", 0), -1);
}

// A family as its writer leaves it, and the ways a changed file breaks one.
// Keys beyond the count, or of other names, are not read and no damage.
TEST(FileClassArrays, AWholeFamilyHoldsExactlyItsElements) {
    // The whole family: count 1 asks for indices 0 and 1, each with both the " A" and " B"
    // suffixed keys; "T Other" is outside the family and is ignored.
    const QString whole =
        QStringLiteral("T NElements\t1\rT(0) A\ta\rT(0) B\tb\rT(1) A\tc\rT(1) B\td\rT Other\tx\r");
    // Builds a copy of the whole text with one substring replaced, so each case differs from the
    // whole family in one spot.
    const auto edited = [&whole](const char *from, const char *to) {
        return QString(whole).replace(QLatin1String(from), QLatin1String(to));
    };
    struct Case {
        const char *what;
        QString text;
        const char *problem; // empty: whole
    };
    // Key lookups ignore letter case, and a count may carry a sign or a leading blank or be lower
    // than the elements present. An index must be written exactly as its decimal number, so "01"
    // or "l" leave "T(1) B" missing.
    const Case cases[] = {
        {"whole", whole, ""},
        {"empty", QStringLiteral("T NElements\t-1\rT Other\tx\r"), ""},
        {"keys in another letter case", edited("T(1) B", "t(1) b"), ""},
        {"no count", edited("T NElements\t1\r", ""), "\"T NElements\" is missing."},
        {"nothing of it", QStringLiteral("T Other\tx\r"), "\"T NElements\" is missing."},
        {"count with a sign", edited("\t1\r", "\t+1\r"), ""},
        {"count after a blank", edited("\t1\r", "\t 1\r"), ""},
        {"count not a number", edited("\t1\r", "\t1x\r"), "not a number of elements"},
        {"count below -1", edited("\t1\r", "\t-2\r"), "not a number of elements"},
        {"absurd count", edited("\t1\r", "\t2147483647\r"), "cannot hold them"},
        {"count too high", edited("\t1\r", "\t2\r"), "\"T(2) A\" is missing."},
        {"count lower than the elements", edited("\t1\r", "\t0\r"), ""},
        {"a value of another name", whole + QStringLiteral("T(1) C\te\r"), ""},
        {"a value missing", edited("T(1) B\td\r", ""), "\"T(1) B\" is missing."},
        {"a value renamed", edited("T(1) B", "T(1) C"), "\"T(1) B\" is missing."},
        {"an index written otherwise", edited("T(1) B", "T(01) B"), "\"T(1) B\" is missing."},
        {"an index that is no number", edited("T(1) B", "T(l) B"), "\"T(1) B\" is missing."},
    };
    for (const Case &c : cases) {
        const FileClass fc(c.text, nullptr);
        QString problem;
        // A case is meant to be whole when its problem text is empty. An empty text is contained
        // in any string, so the second check only bites for the broken cases.
        EXPECT_EQ(fc.familyIsWhole("T", {" A", " B"}, &problem), !*c.problem) << c.what;
        EXPECT_TRUE(problem.contains(QLatin1String(c.problem))) << c.what << ": " << problem.toStdString();
    }
}

// listsHoldTheirElements checks every count key in the file, nested ones too: "R(0) F NElements"
// of 1 asks for "R(0) F(0)" and "R(0) F(1)". As the records case shows, "R(0) Name" alone is
// enough for element "R(0)".
TEST(FileClassArrays, EveryListHoldsTheElementsItsCountGives) {
    struct Case {
        const char *what;
        const char *text;
        const char *problem; // empty: whole
    };
    // Unlike -1, which is the empty list, an empty count text is refused as not a number.
    const Case cases[] = {
        {"no list", "a\t1\r", ""},
        {"values", "V NElements\t2\rV(0)\ta\rV(1)\tb\rV(2)\tc\r", ""},
        {"records", "R NElements\t1\rR(0) Name\ta\rR(1) Name\tb\rR(1) Seed\t1\r", ""},
        {"nested lists", "R NElements\t0\rR(0) F NElements\t1\rR(0) F(0) X\t1\rR(0) F(1) X\t2\r", ""},
        {"an empty list", "V NElements\t-1\r", ""},
        {"a count with a sign", "V NElements\t+0\rV(0)\ta\r", ""},
        {"keys in another letter case", "V NElements\t1\rv(0)\ta\rV(1)\tb\r", ""},
        {"an element beyond the count", "V NElements\t0\rV(0)\ta\rV(1)\tb\r", ""},
        {"an element missing", "V NElements\t2\rV(0)\ta\rV(2)\tc\r", "\"V(1)\" is missing"},
        {"all elements missing", "V NElements\t0\rW(0)\ta\r", "\"V(0)\" is missing"},
        {"a nested element missing", "R NElements\t0\rR(0) F NElements\t1\rR(0) F(0) X\t1\r",
         "\"R(0) F(1)\" is missing"},
        {"a count that is no number", "V NElements\tabc\rV(0)\ta\r", "not a number of elements"},
        {"an empty count", "V NElements\t\r", "not a number of elements"},
        {"a count below -1", "V NElements\t-2\r", "not a number of elements"},
        {"an absurd count", "V NElements\t2000000000\rV(0)\ta\r", "cannot hold them"},
    };
    for (const Case &c : cases) {
        const FileClass fc(QString::fromLatin1(c.text), nullptr);
        QString problem;
        EXPECT_EQ(fc.listsHoldTheirElements(&problem), !*c.problem) << c.what;
        EXPECT_TRUE(problem.contains(QLatin1String(c.problem))) << c.what << ": " << problem.toStdString();
    }
}

// Two rows of three columns, the middle cell holding a tab, with only row 1 selected.
TEST(FileClassListBox, StoredFormOfRowsCellsAndSelection) {
    ListBoxModel lb;
    lb.columnCount = 3;
    lb.columnWidths = "40,*,20%";
    for (int r = 0; r < 2; ++r) {
        lb.addRow(QStringLiteral("r%1c0").arg(r));
        lb.setCell(r, 1, "tab\there");
        lb.setCell(r, 2, "x");
    }
    lb.rows[1].selected = true;
    FileClass fc;
    fc.SetListbox("Baseline Listbox Contents", lb);
    // NRows holds the row count, 2, not the last index as array counts do. Every cell gets a
    // Cell(r,c) key and only selected rows get a Sel key, so there are 3 size keys, 6 cells and 1
    // selection.
    EXPECT_EQ(fc.GetInteger("Baseline Listbox Contents NRows", 0), 2);
    EXPECT_EQ(fc.GetInteger("Baseline Listbox Contents NCols", 0), 3);
    EXPECT_EQ(fc.GetString("Baseline Listbox Contents CWidths", ""), "40,*,20%");
    EXPECT_EQ(fc.GetString("Baseline Listbox Contents Cell(1,0)", ""), "r1c0");
    EXPECT_TRUE(fc.GetBoolean("Baseline Listbox Contents Sel 1", false));
    EXPECT_FALSE(fc.HasKey("Baseline Listbox Contents Sel 0"));
    EXPECT_EQ(fc.Count(), 3 + 6 + 1);

    ListBoxModel back;
    // The reader's columnCount of 1 must be replaced by the stored 3.
    back.columnCount = 1;
    const FileClass read(fc.WriteDataString(), nullptr);
    ASSERT_TRUE(read.GetListBox("Baseline Listbox Contents", back));
    EXPECT_EQ(back.columnCount, 3);
    EXPECT_EQ(back.columnWidths, "40,*,20%");
    ASSERT_EQ(back.rowCount(), 2);
    EXPECT_EQ(back.cell(0, 1), "tab\there");
    EXPECT_FALSE(back.rows[0].selected);
    EXPECT_TRUE(back.rows[1].selected);

    // Writing one row over it leaves no key of the old rows.
    ListBoxModel small;
    // One row of one column leaves the three size keys and one cell, so every Cell and Sel key of
    // the two old rows must be gone.
    small.columnCount = 1;
    small.addRow("only");
    fc.SetListbox("Baseline Listbox Contents", small);
    EXPECT_EQ(fc.Count(), 4);
}

TEST(FileClassListBox, NothingStoredAddsNoRow) {
    ListBoxModel lb;
    lb.columnCount = 2;
    lb.columnWidths = "10,10";
    // With nothing stored, GetListBox still succeeds, adds no rows, and leaves the columns and
    // widths as the caller set them.
    ASSERT_TRUE(FileClass().GetListBox("K", lb));
    EXPECT_EQ(lb.rowCount(), 0);
    EXPECT_EQ(lb.columnCount, 2);
    EXPECT_EQ(lb.columnWidths, "10,10");

    // With NRows and NCols but no Cell keys, the rows are still created and their cells read as
    // empty; the unrelated "x" key plays no part.
    FileClass rowsOnly(QStringLiteral("K NRows\t2\rK NCols\t2\rK CWidths\t\rx\t1\r"), nullptr);
    ASSERT_TRUE(rowsOnly.GetListBox("K", lb));
    EXPECT_EQ(lb.rowCount(), 2);
    EXPECT_EQ(lb.cell(1, 1), "");
}

// SetListbox_CT stores each tag as a CellTagType code plus a CellTag value. The int tag gets code
// 2 and must come back as an int, not only as an equal value. The QStringList tag gets 9, no value
// key, and reads back invalid.
TEST(FileClassListBox, CellTagsByKind) {
    ListBoxModel lb;
    lb.columnCount = 6;
    lb.addRow("a");
    lb.setCellTag(0, 0, 7);
    lb.setCellTag(0, 1, 2.5);
    lb.setCellTag(0, 2, QDateTime::fromSecsSinceEpoch(1394900000));
    lb.setCellTag(0, 3, QStringLiteral("tag"));
    lb.setCellTag(0, 4, true);
    lb.setCellTag(0, 5, QVariant::fromValue(QStringList{"other kind"}));
    FileClass fc;
    fc.SetListbox_CT("T", lb);
    EXPECT_EQ(fc.GetInteger("T CellTagType(0,0)", -1), 2);
    EXPECT_EQ(fc.GetInteger("T CellTagType(0,5)", -1), 9);
    EXPECT_FALSE(fc.HasKey("T CellTag(0,5)"));

    ListBoxModel back;
    ASSERT_TRUE(fc.GetListbox_CT("T", back));
    EXPECT_EQ(back.cellTag(0, 0), QVariant(7));
    EXPECT_EQ(back.cellTag(0, 0).typeId(), QMetaType::Int);
    EXPECT_EQ(back.cellTag(0, 1), QVariant(2.5));
    EXPECT_EQ(back.cellTag(0, 2).toDateTime(), QDateTime::fromSecsSinceEpoch(1394900000));
    EXPECT_EQ(back.cellTag(0, 3), QVariant(QStringLiteral("tag")));
    EXPECT_EQ(back.cellTag(0, 4), QVariant(true));
    EXPECT_FALSE(back.cellTag(0, 5).isValid());

    // A date type without its value is now; a plain list box has no tags.
    fc.DeletePref("T CellTag(0,2)");
    ListBoxModel now;
    fc.GetListbox_CT("T", now);
    EXPECT_LE(std::abs(now.cellTag(0, 2).toDateTime().secsTo(QDateTime::currentDateTime())), 5);
    // Written with SetListbox, which stores no tag keys, so GetListbox_CT finds no tag for the
    // cell.
    FileClass plain;
    plain.SetListbox("P", lb);
    ListBoxModel untagged;
    plain.GetListbox_CT("P", untagged);
    EXPECT_FALSE(untagged.cellTag(0, 0).isValid());
}

TEST(FileClassListBox, AbsurdSizesAreRefused) {
    // Each text has a size the getter refuses: rows at the top of the int range, negative columns,
    // rows of -1 (unlike an array count of -1), or a huge column count. The model gets no rows and
    // the problem text is filled in.
    for (const char *text : {"K NRows\t2147483647\rK NCols\t1\r", "K NRows\t2\rK NCols\t-3\r",
                             "K NRows\t-1\rK NCols\t1\r", "K NRows\t0\rK NCols\t999999999\r"}) {
        const FileClass fc(QString::fromLatin1(text), nullptr);
        ListBoxModel lb;
        QString problem;
        EXPECT_FALSE(fc.GetListBox("K", lb, &problem)) << text;
        EXPECT_EQ(lb.rowCount(), 0);
        EXPECT_FALSE(problem.isEmpty());
    }
    // Writing one row over absurd stored sizes must not walk them. The old Sel 0 is removed, and
    // Cell(0,0) now holds the new row's text.
    FileClass fc(QStringLiteral("K NRows\t2147483647\rK NCols\t2147483647\rK Cell(0,0)\tx\rK Sel 0\tTrue\r"),
                 nullptr);
    ListBoxModel one;
    one.addRow("y");
    fc.SetListbox("K", one);
    EXPECT_EQ(fc.Count(), 4); // NRows, NCols, CWidths, one cell
}

// A popup menu stores its item count in "Items" (3 for three items, a size unlike array counts),
// each text in "Item i", and the selected index in "Selection".
TEST(FileClassPopupMenu, RoundTripAndSelection) {
    FileClass fc;
    fc.SetPopupMenu("M", PopupMenuModel{{"a", "b", "c"}, 1});
    EXPECT_EQ(fc.GetInteger("M Items", 0), 3);
    EXPECT_EQ(fc.GetString("M Item 2", ""), "c");
    EXPECT_EQ(fc.GetInteger("M Selection", 0), 1);
    PopupMenuModel back;
    ASSERT_TRUE(fc.GetPopupMenu("M", back));
    EXPECT_EQ(back.items, QStringList({"a", "b", "c"}));
    EXPECT_EQ(back.selectedIndex, 1);

    // Two items written over three must remove "Item 2".
    fc.SetPopupMenu("M", PopupMenuModel{{"x", "y"}, 0});
    EXPECT_FALSE(fc.HasKey("M Item 2"));
    fc.DeletePref("M Selection");
    // With no Selection key, the caller's selectedIndex of 5 is kept.
    PopupMenuModel kept{{}, 5};
    fc.GetPopupMenu("M", kept);
    EXPECT_EQ(kept.selectedIndex, 5);

    // An item count at the int maximum is refused and no items are added.
    const FileClass absurd(QStringLiteral("M Items\t2147483647\r"), nullptr);
    PopupMenuModel none;
    EXPECT_FALSE(absurd.GetPopupMenu("M", none));
    EXPECT_TRUE(none.items.isEmpty());
}

// GetWindow applies stored bounds only when their top-left lies within the given screen plus some
// slack. The cases set the edges at left -100 and 1440 (the screen width) and top -10 and 877 (its
// height), and refuse each value one past them. The 900 width running past the right edge is still
// applied. A refused read returns false and keeps the caller's 1,2,3,4.
TEST(FileClassWindow, BoundsApplyOnlyOnTheScreen) {
    const QRect screen(0, 0, 1440, 877);
    struct Case {
        int left, top;
        bool applied;
    };
    const Case cases[] = {{-100, -10, true}, {-101, 0, false}, {0, -11, false}, {1440, 877, true},
                          {1441, 0, false},  {0, 878, false},  {40, 60, true}};
    for (const Case &c : cases) {
        FileClass fc;
        fc.SetWindow("Bracket_Window", QRect(c.left, c.top, 900, 700));
        QRect bounds(1, 2, 3, 4);
        EXPECT_EQ(fc.GetWindow("Bracket_Window", bounds, screen), c.applied) << c.left << "," << c.top;
        EXPECT_EQ(bounds, c.applied ? QRect(c.left, c.top, 900, 700) : QRect(1, 2, 3, 4));
    }
    FileClass fc;
    fc.SetWindow("W", QRect(40, 60, 900, 700));
    // Bounds are stored as "left,top,width,height".
    EXPECT_EQ(fc.GetString("W", ""), "40,60,900,700");
    // std::nullopt removes the key, and reading a missing key leaves the caller's bounds
    // untouched.
    fc.SetWindow("W", std::nullopt);
    EXPECT_FALSE(fc.HasKey("W"));
    QRect bounds(1, 2, 3, 4);
    fc.GetWindow("W", bounds, screen);
    EXPECT_EQ(bounds, QRect(1, 2, 3, 4));
}

} // namespace
