/*
 * Round-trips widget state through a FileClass store: a table's cells, cell data, column widths
 * and row selection; a combo box's items and current choice; and window bounds, taken back only
 * when they lie on the screen and removed for a null window. The table is read back from a store
 * rebuilt from WriteDataString, so it passes through the stored text. Two global helpers are
 * checked too: Draw_Picture, which tiles an image and reports a failed allocation through the
 * prompter, and IsFileOpen, which finds a pool window by its file property.
 */
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMainWindow>
#include <QScreen>
#include <QTableWidget>
#include <gtest/gtest.h>

#include "core/store/FileClass.h"
#include "gui/store/StoreWidgets.h"
#include "gui/store/TallyhouseGlobalsGui.h"
#include "support/ScriptedPrompter.h"

namespace {

TEST(StoreWidgets, TableRoundTripsThroughTheStore) {
    QTableWidget table(3, 2);
    table.setColumnWidth(0, 40);
    table.setColumnWidth(1, 90);
    table.setSelectionMode(QAbstractItemView::MultiSelection);
    table.setSelectionBehavior(QAbstractItemView::SelectRows);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 2; ++c) {
            // Cell texts hold a tab, and restored item (1, 1) still reads r1\tc1; each cell's user
            // data is r * 10 + c, so item (2, 1) must come back as 21.
            auto *item = new QTableWidgetItem(QStringLiteral("r%1\tc%2").arg(r).arg(c));
            item->setData(Qt::UserRole, r * 10 + c);
            table.setItem(r, c, item);
        }
    }
    table.selectRow(2);

    FileClass fc;
    StoreWidgets::SetListbox_CT(fc, "Baseline Listbox Contents", &table);
    // Column widths go under the key plus " CWidths", in column order.
    EXPECT_EQ(fc.GetString("Baseline Listbox Contents CWidths", ""), "40,90");
    const FileClass back(fc.WriteDataString(), nullptr);

    QTableWidget restored;
    ASSERT_TRUE(StoreWidgets::GetListbox_CT(back, "Baseline Listbox Contents", &restored));
    ASSERT_EQ(restored.rowCount(), 3);
    ASSERT_EQ(restored.columnCount(), 2);
    EXPECT_EQ(restored.columnWidth(1), 90);
    EXPECT_EQ(restored.item(1, 1)->text(), "r1\tc1");
    EXPECT_EQ(restored.item(2, 1)->data(Qt::UserRole), QVariant(21));
    EXPECT_TRUE(restored.item(2, 0)->isSelected());
    EXPECT_FALSE(restored.item(0, 0)->isSelected());
}

TEST(StoreWidgets, PopupMenuAppendsStoredItems) {
    QComboBox menu;
    menu.addItems({"a", "b", "c"});
    menu.setCurrentIndex(1);
    FileClass fc;
    StoreWidgets::SetPopupMenu(fc, "M", &menu);
    QComboBox restored;
    // restored starts empty, so three items afterwards are the stored ones added, and index 1
    // brings back b.
    ASSERT_TRUE(StoreWidgets::GetPopupMenu(fc, "M", &restored));
    EXPECT_EQ(restored.count(), 3);
    EXPECT_EQ(restored.currentText(), "b");
}

TEST(StoreWidgets, WindowBoundsOnTheScreenOnly) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QMainWindow window;
    window.setGeometry(10, 20, 300, 200);
    FileClass fc;
    fc.SetWindow("Bracket_Window", QRect(30, 40, 500, 400));
    ASSERT_TRUE(StoreWidgets::GetWindow(fc, "Bracket_Window", &window));
    EXPECT_EQ(window.geometry(), QRect(30, 40, 500, 400));

    // A left edge one pixel past the available width is refused: GetWindow returns false and
    // leaves the geometry as it was.
    fc.SetWindow("Far", QRect(area.width() + 1, 0, 500, 400));
    EXPECT_FALSE(StoreWidgets::GetWindow(fc, "Far", &window));
    EXPECT_EQ(window.geometry(), QRect(30, 40, 500, 400));

    StoreWidgets::SetWindow(fc, "Bracket_Window", &window);
    EXPECT_EQ(fc.GetString("Bracket_Window", ""), "30,40,500,400");
    // A null window removes the key instead of writing one.
    StoreWidgets::SetWindow(fc, "Bracket_Window", nullptr);
    EXPECT_FALSE(fc.HasKey("Bracket_Window"));
}

TEST(TallyhouseGlobalsGui, DrawPictureTilesColumnByColumn) {
    QImage tile(40, 40, QImage::Format_ARGB32);
    tile.fill(Qt::red);
    tile.setPixel(0, 0, qRgb(0, 0, 255));
    ScriptedPrompter prompter;
    // From a 40 x 40 tile, the blue corner pixel shows at x 0, 40, 80 and y 0, 40, so copies start
    // at every multiple of 40; (99, 49), offset (19, 9) in the last partial tile, is red.
    const QImage picture = TallyhouseGlobals::Draw_Picture(100, 50, tile, prompter);
    ASSERT_EQ(picture.size(), QSize(100, 50));
    for (int x : {0, 40, 80}) {
        for (int y : {0, 40})
            EXPECT_EQ(QColor(picture.pixel(x, y)), QColor(0, 0, 255)) << x << "," << y;
    }
    EXPECT_EQ(QColor(picture.pixel(99, 49)), QColor(Qt::red));
    EXPECT_TRUE(prompter.shown().isEmpty());

    // A picture too large to allocate comes back null, and the memory message reaches the
    // prompter.
    EXPECT_TRUE(TallyhouseGlobals::Draw_Picture(200000, 200000, tile, prompter).isNull());
    EXPECT_EQ(prompter.lastMessage(), "Paint Bracket Picture Error: Not enough memory to continue");
    EXPECT_EQ(TallyhouseGlobals::button_image().size(), 11);
}

TEST(TallyhouseGlobalsGui, IsFileOpenFindsTheWindowOfAPool) {
    QMainWindow pool, other;
    pool.setProperty(TallyhouseGlobals::kPoolFileProperty, "/home/me/Pools/Office.thl");
    // The lookup ignores case, OFFICE matching Office, and shows the window it finds; a path no
    // window holds returns false and leaves the other window hidden.
    EXPECT_TRUE(TallyhouseGlobals::IsFileOpen("/home/me/pools/OFFICE.thl"));
    EXPECT_TRUE(pool.isVisible());
    EXPECT_FALSE(TallyhouseGlobals::IsFileOpen("/home/me/Pools/Other.thl"));
    EXPECT_FALSE(other.isVisible());
}

} // namespace
