/*
 * Drives the list controls through real key presses and mouse clicks in shown windows and checks
 * what each one does. The editable list is tested on moving between cells, filtering a number
 * column and leaving edit mode. The type-ahead list is tested on finding rows by name against a
 * test-controlled clock. The report list must keep its totals and placeholder rows at the bottom
 * when sorted, and the base list must report real selection changes and sort by number. The number
 * field must take only digits and points, whether typed or pasted. Each test builds its own
 * widgets, so nothing carries from one test to the next.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>

#include "gui/controls/EditListbox.h"
#include "gui/controls/ReportListbox.h"
#include "gui/controls/ThListbox.h"
#include "gui/controls/TypeSelectListbox.h"
#include "gui/controls/numberTextField.h"

namespace {

// The payout places list: place label, percentage, a hidden column and a note.
struct EditFixture {
    // The list is created as a child of this window, so it is deleted with the window when the
    // fixture goes out of scope.
    QWidget window;
    EditListbox *list;
    EditFixture() {
        list = new EditListbox(&window);
        list->setObjectName("payouts");
        // Row r holds place r+1, percentage 10*(r+1), "h" and "note", so row 0 column 1 shows
        // "10", the text the first test expects selected.
        list->setColumnCount(4);
        for (int r = 0; r < 3; ++r)
            list->AddRow({QString::number(r + 1), QString::number(10 * (r + 1)), "h", "note"});
        list->Initialize();
        // Columns 1, 2 and 3 are editable, but column 2 is given zero width below, which is what
        // the Tab steps rely on to skip it as hidden.
        list->EditableColumns("1,2,3", true);
        // Only column 1 is numeric; the filter test types into it.
        list->columns().ColumnIsNumber[1] = true;
        list->setColumnWidth(2, 0);
        list->resize(400, 200);
        window.resize(420, 220);
        window.show();
        // The focus must be on the list so that the key clicks reach it.
        list->setFocus();
    }
    // Null while no cell is being edited, as the click test expects.
    QLineEdit *editor() const { return list->ActiveCell(); }
    // Row and column of the edited cell, in the same form as Step::expected.
    QPair<int, int> cell() const { return {list->editRow(), list->editColumn()}; }
};

} // namespace

TEST(EditListboxWidget, KeyboardTravelBetweenEditableCells) {
    EditFixture f;
    // Opening the cell selects its whole text.
    f.list->EnterEditMode(0, 1);
    ASSERT_TRUE(f.editor());
    EXPECT_TRUE(f.list->editMode());
    EXPECT_EQ(f.editor()->selectedText(), "10");

    // Each key goes to whatever editor is current, so every step starts from the cell the previous
    // step reached.
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QPair<int, int> expected;
    } steps[] = {
        {Qt::Key_Tab, Qt::NoModifier, {0, 3}},        // the hidden column is skipped
        {Qt::Key_Tab, Qt::NoModifier, {0, 1}},        // wraps within the row
        {Qt::Key_Backtab, Qt::ShiftModifier, {0, 3}}, // and back
        {Qt::Key_Down, Qt::NoModifier, {1, 3}},       {Qt::Key_Down, Qt::NoModifier, {2, 3}},
        {Qt::Key_Down, Qt::NoModifier, {0, 3}}, // from the last row to the first
        {Qt::Key_Up, Qt::NoModifier, {2, 3}},   // and from the first to the last
        {Qt::Key_Left, Qt::NoModifier, {2, 3}}, // without UseArrows the caret moves
    };
    for (const Step &s : steps) {
        ASSERT_TRUE(f.editor());
        QTest::keyClick(f.editor(), s.key, s.modifiers);
        // The key code is streamed into the failure message to show which step failed.
        EXPECT_EQ(f.cell(), s.expected) << s.key;
    }
    // With UseArrows on, Right and Left move between editable cells like Tab: from (2,3) Right
    // wraps to column 1, and Left goes back to column 3, again skipping hidden column 2.
    f.list->setUseArrows(true);
    QTest::keyClick(f.editor(), Qt::Key_Right);
    EXPECT_EQ(f.cell(), qMakePair(2, 1));
    QTest::keyClick(f.editor(), Qt::Key_Left);
    EXPECT_EQ(f.cell(), qMakePair(2, 3));
}

TEST(EditListboxWidget, NumberColumnFiltersTypedKeysAndEnterEndsEditing) {
    EditFixture f;
    f.list->EnterEditMode(1, 1);
    ASSERT_TRUE(f.editor());
    // Of "4a-, 5." only the digits 4 and 5 are kept; the letter, minus, comma, space and point are
    // all refused in this column.
    QTest::keyClicks(f.editor(), "4a-, 5.");
    EXPECT_EQ(f.editor()->text(), "45");
    // Return writes the text into the cell and ends editing, while the row stays selected.
    QTest::keyClick(f.editor(), Qt::Key_Return);
    EXPECT_FALSE(f.list->editMode());
    EXPECT_EQ(f.list->ListIndex(), 1);
    EXPECT_EQ(f.list->Cell(1, 1), "45");
}

TEST(EditListboxWidget, ClickOnReadOnlyColumnEndsEditModeAndNoSelectionTurnsItOff) {
    EditFixture f;
    f.list->EnterEditMode(0, 1);
    // Column 0 is not editable, so clicking it ends edit mode.
    const QRect readOnly = f.list->visualItemRect(f.list->item(1, 0));
    QTest::mouseClick(f.list->viewport(), Qt::LeftButton, {}, readOnly.center());
    EXPECT_FALSE(f.list->editMode());
    const QRect editable = f.list->visualItemRect(f.list->item(1, 1));
    // A click on an editable cell does not start editing by itself once edit mode is off.
    QTest::mouseClick(f.list->viewport(), Qt::LeftButton, {}, editable.center());
    EXPECT_FALSE(f.list->editMode());
    EXPECT_EQ(f.editor(), nullptr);

    f.list->EnterEditMode(0, 1);
    ASSERT_TRUE(f.list->editMode());
    // Clearing the selection also turns edit mode off.
    f.list->setListIndex(-1);
    EXPECT_FALSE(f.list->editMode());
}

TEST(EditListboxWidget, DegenerateRequestsChangeNothing) {
    EditFixture f;
    // No row selected: entering edit mode opens nothing.
    f.list->setListIndex(-1);
    // With no argument, edit mode needs a selected row, and there is none.
    f.list->EnterEditMode();
    EXPECT_FALSE(f.list->editMode());
    EXPECT_EQ(f.editor(), nullptr);
    // No editable column: Tab finds no cell and ends.
    f.list->EnterEditMode(0, 1);
    // There are only columns 0 to 3, so "9" leaves no column editable and Tab has nowhere to go.
    f.list->EditableColumns("9", true);
    QTest::keyClick(f.editor(), Qt::Key_Tab);
    EXPECT_EQ(f.cell(), qMakePair(0, 1));
    // A negative column number is reported.
    QStringList shown;
    // Messages are collected here so the test can see exactly what is reported and how often.
    f.list->setShowMessage([&](const QString &m) { shown << m; });
    // The negative column is reported once.
    f.list->EditableColumns("1,-2", true);
    EXPECT_EQ(shown, QStringList({"Error in Editable Columns"}));
    // Text size steps keep the row height in proportion and stop at 1 point.
    const int height = f.list->verticalHeader()->defaultSectionSize();
    const double size = f.list->font().pointSizeF();
    f.list->IncreaseFontSize();
    EXPECT_EQ(f.list->font().pointSizeF(), size + 1);
    EXPECT_EQ(f.list->verticalHeader()->defaultSectionSize(), qRound((size + 1) * height / size));
    // A hundred steps are more than enough to reach the floor.
    for (int i = 0; i < 100; ++i)
        f.list->DecreaseFontSize();
    EXPECT_GE(f.list->font().pointSizeF(), 1.0);
}

TEST(TypeSelectListboxWidget, TypingSelectsByName) {
    QWidget window;
    auto *list = new TypeSelectListbox(&window);
    list->setColumnCount(3);
    // Type-ahead searches column 2, the names; columns 0 and 1 hold filler.
    list->setTypeSelectColumn(2);
    for (const char *name : {"Cherry", "Apple", "banana"})
        list->AddRow({"*", "0", name});
    qint64 ticks = 1000;
    // The list reads time from this counter, so the test alone decides how long passes between
    // keys.
    list->setTickSource([&] { return ticks; });
    window.show();
    list->setFocus();

    // "ch" finds "Cherry" although the case differs.
    QTest::keyClicks(list, "ch");
    EXPECT_EQ(list->Cell(list->ListIndex(), 2), "Cherry");
    ticks += 30;
    // After 30 ticks the typed 'b' starts a new search and finds "banana".
    QTest::keyClick(list, 'b');
    EXPECT_EQ(list->Cell(list->ListIndex(), 2), "banana");
    ticks += 29;
    // After only 29 ticks 'z' extends the search to "bz"; no name starts with it, and ignoring
    // case Apple < banana < "bz" < Cherry, so Cherry is chosen.
    QTest::keyClick(list, 'z'); // "bz": the first row after it
    EXPECT_EQ(list->Cell(list->ListIndex(), 2), "Cherry");

    // The arrow keys keep their usual meaning.
    list->setListIndex(0);
    // Down moves one row and is not taken as a search key.
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->ListIndex(), 1);

    // The owner may take a key: no type-ahead for it.
    list->setOnKeyDown([](const QString &key) { return key == "a"; });
    // After 100 ticks a fresh search for "a" would find Apple in row 1, so staying on row 0 shows
    // the key was taken.
    ticks += 100;
    list->setListIndex(0);
    QTest::keyClick(list, 'a');
    EXPECT_EQ(list->ListIndex(), 0);
}

TEST(ReportListboxWidget, HeaderClicksKeepTotalsAndPlaceholdersAtTheBottom) {
    QWidget window;
    auto *list = new ReportListbox(&window);
    list->setColumnCount(2);
    // The totals row, placed second when filled, must end up last after any sort.
    const QString totals = "*****   TOTALS   *****";
    // "--" in column 1 marks Bob's placeholder value.
    const QList<QStringList> rows = {{"Ann", "12"}, {totals, "60"}, {"Bob", "--"}, {"Cy", "9"}, {"Ed", "30"}};
    for (const QStringList &r : rows)
        list->AddRow(r);
    list->InitSort();
    list->setColumnType(0, 0);
    window.resize(400, 300);
    list->resize(400, 300);
    window.show();
    list->setListIndex(3); // Cy

    auto names = [&] {
        QStringList out;
        for (int r = 0; r < list->ListCount(); ++r)
            out << list->Cell(r, 0);
        return out;
    };
    // This point is five pixels into the header section of column 1, the values column.
    const QPoint header(list->header()->sectionViewportPosition(1) + 5, 5);
    QTest::mouseClick(list->header()->viewport(), Qt::LeftButton, {}, header);
    // The first click sorts ascending by value (9, 12, 30), then comes Bob's placeholder, then the
    // totals row.
    EXPECT_EQ(names(), QStringList({"Cy", "Ann", "Ed", "Bob", totals}));
    QTest::mouseClick(list->header()->viewport(), Qt::LeftButton, {}, header);
    // The second click reverses the sort to 30, 12, 9, but Bob and the totals stay at the bottom.
    EXPECT_EQ(names(), QStringList({"Ed", "Ann", "Cy", "Bob", totals}));
    // Cy was selected in row 3 and is now in row 2; the selection moved with the row.
    EXPECT_EQ(list->Cell(list->ListIndex(), 0), "Cy"); // the selection stays on its row
    // Only column 0 was typed by hand; after sorting, column 1 reports type 1.
    EXPECT_EQ(list->columnTypes(), QList<int>({0, 1}));
}

TEST(ThListboxWidget, ListIndexChangedTellsRealChanges) {
    ThListbox list;
    list.setColumnCount(4);
    for (int i = 0; i < 4; ++i)
        list.AddRow({QString::number(i), "", "", QString::number(10 - i)});
    list.Initialize();
    EXPECT_EQ(list.columnTypes().size(), 4);
    EXPECT_FALSE(list.ListIndexChanged());
    list.setListIndex(2);
    // Reading the flag clears it, so the second read is false.
    EXPECT_TRUE(list.ListIndexChanged());
    EXPECT_FALSE(list.ListIndexChanged());
    // Moving to no selection counts as a change as well.
    list.setListIndex(-1);
    EXPECT_TRUE(list.ListIndexChanged());

    // The compare-selection list: score column 3 as a number, highest first.
    list.setColumnType(3, 1);
    list.SortRows(3, Qt::DescendingOrder);
    EXPECT_EQ(list.Cell(0, 3), "10");
    EXPECT_EQ(list.Cell(3, 3), "7");
}

TEST(NumberTextFieldWidget, TakesOnlyDigitsAndPointsTypedOrPasted) {
    QWidget window;
    auto *field = new numberTextField(&window);
    window.show();
    field->setFocus();
    // Digits and points are accepted.
    QTest::keyClicks(field, "12.5");
    EXPECT_EQ(field->text(), "12.5");
    // Minus, letters, comma and space are all refused, the letter e included.
    QTest::keyClicks(field, "-a, e");
    EXPECT_EQ(field->text(), "12.5");
    // A second point is still accepted, since typing checks each character and not the whole
    // number.
    QTest::keyClicks(field, ".");
    EXPECT_EQ(field->text(), "12.5.");
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(field->text(), "12.5");

    // A paste containing a refused character is dropped whole, not filtered.
    QApplication::clipboard()->setText("3x4");
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field->text(), "12.5");
    // The minus sign also blocks a paste made through paste() directly.
    QApplication::clipboard()->setText("-7");
    field->paste();
    EXPECT_EQ(field->text(), "12.5");
    // An acceptable paste goes in at the caret, which is at the end.
    QApplication::clipboard()->setText("07");
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field->text(), "12.507");
    // A refused key over a selection leaves the text and the selection.
    field->setSelection(1, 2);
    QTest::keyClicks(field, "x");
    EXPECT_EQ(field->text(), "12.507");
    EXPECT_EQ(field->selectedText(), "2.");
    // setText skips the key filter, so "abc" goes in, but the validator still finds it
    // unacceptable.
    field->setText("abc"); // text set by a program is not typed: still checked
    EXPECT_EQ(field->hasAcceptableInput(), false);
}
