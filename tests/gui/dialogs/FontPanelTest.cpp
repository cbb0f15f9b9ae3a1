/*
 * Opens the font panel from the Edit menu item and from a styled text field. It checks that the
 * panel reads the field's formatting into its controls, applies each change to the selection once,
 * and does nothing while it has no field, and that the menu item follows both the panel and the
 * focused field. The fixture builds a main window with the application menu bar and two fields,
 * then waits until the header field is active. TearDown closes any open panel and waits until
 * FontPanel::openPanel() returns null, so that no panel is left over for the next test.
 */
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "gui/app/Menu.h"
#include "gui/app/MenuAccessors.h"
#include "gui/app/MenuCommands.h"
#include "gui/controls/FontEditField.h"
#include "gui/controls/FontPanel.h"

namespace {

// Finds an item in the button's drop-down by exact text; returns null if there is none.
QAction *menuItem(QToolButton *button, const QString &text) {
    for (QAction *a : button->menu()->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

// A window with the application's menu bar and two styled fields.
class FontPanelFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The menu bar comes from the Menu singleton, so that EditShowFonts() has an action to
        // return.
        window.setMenuBar(Menu::instance()->createMenuBar(&window));
        auto *central = new QWidget(&window);
        header = new FontEditField(central);
        footer = new FontEditField(central);
        header->setGeometry(100, 40, 300, 50);
        footer->setGeometry(100, 120, 300, 50);
        header->setPlainText("Report Title");
        footer->setPlainText("Report Footer");
        window.setCentralWidget(central);
        window.resize(600, 300);
        window.show();
        QApplication::setActiveWindow(&window);
        header->setFocus();
        // The field becomes active only after focus events are processed, so the test waits for
        // it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return header->IsActive(); }, 2000));
    }
    void TearDown() override {
        if (FontPanel *panel = FontPanel::openPanel())
            panel->close();
        EXPECT_TRUE(QTest::qWaitFor([] { return !FontPanel::openPanel(); }, 2000));
    }

    QMainWindow window;
    FontEditField *header = nullptr;
    FontEditField *footer = nullptr;
};

TEST_F(FontPanelFixture, EditShowFontsOpensThePanelBesideTheFocusedFieldAndClosesIt) {
    QAction *item = EditShowFonts();
    // Recomputes which items are enabled for the field that now has the focus.
    MenuCommands::enableMenuItems();
    EXPECT_TRUE(item->isEnabled());
    EXPECT_EQ(item->text(), "Show Fonts");
    // The whole header is made 18-point italic navy, so the panel has values other than the
    // defaults to read.
    QTextCursor cursor = header->textCursor();
    cursor.select(QTextCursor::Document);
    QTextCharFormat format;
    format.setFontPointSize(18);
    format.setFontItalic(true);
    format.setForeground(QColor(0x00, 0x00, 0x80));
    cursor.mergeCharFormat(format);
    header->setTextCursor(cursor);

    // Triggering opens the panel and flips the item's text.
    item->trigger();
    FontPanel *panel = FontPanel::openPanel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(item->text(), "Hide Fonts");
    EXPECT_EQ(panel->windowTitle(), "Fonts");
    EXPECT_EQ(panel->TextField(), header);
    const QPoint corner = header->mapToGlobal(QPoint(header->width(), 0));
    // The panel sits 20 pixels right of the field's top-right corner and 50 pixels above it, in
    // global coordinates.
    EXPECT_EQ(panel->pos(), QPoint(corner.x() + 20, corner.y() - 50));
    EXPECT_EQ(panel->SizeMenu()->text(), "18");
    EXPECT_FALSE(panel->BoldButton()->isChecked());
    EXPECT_TRUE(panel->italicButton()->isChecked());
    EXPECT_EQ(panel->FontMenu()->text(), header->font().family());
    EXPECT_EQ(panel->StaticText1(1)->text(), "Font");
    // Clicking the panel leaves the focus in the field.
    QTest::mouseClick(panel->BoldButton(), Qt::LeftButton);
    EXPECT_TRUE(header->hasFocus());
    EXPECT_EQ(panel->TextField(), header);

    // A second trigger closes the panel; closing is waited for, since it is not immediate.
    item->trigger();
    ASSERT_TRUE(QTest::qWaitFor([] { return !FontPanel::openPanel(); }, 2000));
    EXPECT_EQ(item->text(), "Show Fonts");
    // An unstyled field switches the item off while it has the focus.
    footer->setStyled(false);
    footer->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return footer->IsActive(); }, 2000));
    MenuCommands::enableMenuItems();
    EXPECT_FALSE(item->isEnabled());
}

TEST_F(FontPanelFixture, EachChangeReachesTheSelectionOnceAndNothingWithoutAField) {
    // The picker is replaced so that no colour dialog opens; it always answers dark red.
    FontPanel::setColorPicker([](const QColor &) { return QColor(0x99, 0x00, 0x00); });
    header->ShowTheFontPanel();
    FontPanel *panel = FontPanel::openPanel();
    ASSERT_TRUE(panel);
    header->selectAll();
    // Counts StyleChanged, so each change below can be shown to fire exactly once.
    QSignalSpy changed(header, &FontEditField::StyleChanged);

    menuItem(panel->SizeMenu(), "36")->trigger();
    EXPECT_EQ(panel->SizeMenu()->text(), "36");
    EXPECT_EQ(header->fontPointSize(), 36);
    const QString family = panel->FontMenu()->menu()->actions().last()->text();
    panel->FontMenu()->menu()->actions().last()->trigger();
    EXPECT_EQ(panel->FontMenu()->text(), family);
    EXPECT_EQ(header->fontFamily(), family);
    panel->UnderlineButton()->click();
    EXPECT_TRUE(header->fontUnderline());
    QTest::mousePress(panel->ColorButton(), Qt::LeftButton);
    QTest::mouseRelease(panel->ColorButton(), Qt::LeftButton);
    EXPECT_EQ(header->textColor(), QColor(0x99, 0x00, 0x00));
    // The button's swatch shows the chosen colour at pixel (10, 8).
    EXPECT_EQ(panel->ColorButton()->grab().toImage().pixelColor(10, 8), QColor(0x99, 0x00, 0x00));
    // Size, family, underline and colour make four changes, one signal each.
    EXPECT_EQ(changed.count(), 4);

    // Cancelling the picker changes nothing.
    FontPanel::setColorPicker([](const QColor &) { return QColor(); });
    QTest::mouseClick(panel->ColorButton(), Qt::LeftButton);
    EXPECT_EQ(header->textColor(), QColor(0x99, 0x00, 0x00));
    EXPECT_EQ(changed.count(), 4);

    // Without a field nothing changes, not even the captions.
    bool picked = false;
    FontPanel::setColorPicker([&picked](const QColor &) {
        picked = true;
        return QColor(Qt::green);
    });
    // With no field, the size caption stays "36", Bold stays unchecked and the picker is never
    // asked.
    panel->setTextField(nullptr);
    menuItem(panel->SizeMenu(), "9")->trigger();
    EXPECT_EQ(panel->SizeMenu()->text(), "36");
    panel->BoldButton()->click();
    EXPECT_FALSE(panel->BoldButton()->isChecked());
    QTest::mouseClick(panel->ColorButton(), Qt::LeftButton);
    EXPECT_FALSE(picked);
    EXPECT_EQ(changed.count(), 4);

    panel->Disable();
    EXPECT_FALSE(panel->SizeMenu()->isEnabled());
    EXPECT_FALSE(panel->ColorButton()->isEnabled());
    panel->Enable();
    EXPECT_TRUE(panel->FontMenu()->isEnabled());
    // The previous picker captured a local of this test by reference, so it is replaced before the
    // test returns.
    FontPanel::setColorPicker([](const QColor &c) { return c; });
}

} // namespace
