/*
 * Checks the behaviour and look of custom controls: a link label, two clickable buttons,
 * `AutoButton` with its derived pictures and toggle, and the font panel that follows the focused
 * styled text field. Each control is parented to a shown window, so it receives mouse events and
 * gets painted. Clicks come from `QTest`, and results are read from signal spies, grabbed images,
 * the `look()` state or recorded URLs. Static hooks such as the URL opener and the stock picture
 * provider are replaced inside a test and reset at its end.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include "gui/controls/AutoButton.h"
#include "gui/controls/FontEditField.h"
#include "gui/controls/FontPanel.h"
#include "gui/controls/SimpleCanvasButton.h"
#include "gui/controls/StaticText_URL.h"
#include "gui/controls/cButton.h"

TEST(StaticTextURLWidget, OpensOnlyWebAndMailAddresses) {
    QList<QUrl> opened;
    // Replaced so that clicks are recorded instead of being handed to the desktop. It reports
    // success for every URL.
    StaticText_URL::setUrlOpener([&](const QUrl &u) {
        opened << u;
        return true;
    });
    struct Case {
        const char *text;
        bool opens;
    } cases[] = {{"https://www.example.com/pool", true},
                 {"mailto:manager@example.com", true},
                 {"file:///etc/passwd", false},
                 {"/bin/sh", false},
                 {"javascript:alert(1)", false}};
    for (const Case &c : cases) {
        opened.clear();
        QWidget window;
        auto *label = new StaticText_URL(QString::fromLatin1(c.text), &window);
        label->resize(300, 20);
        window.show();
        // Every link is drawn blue, bold and underlined, whatever its target.
        EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        EXPECT_TRUE(label->font().bold());
        EXPECT_TRUE(label->font().underline());
        QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(opened.size(), c.opens ? 1 : 0) << c.text;
        if (c.opens) {
            EXPECT_EQ(opened.first().toString(), QString::fromLatin1(c.text));
        }
    }
    // Restores the default opener for later tests.
    StaticText_URL::setUrlOpener(nullptr);
}

TEST(CButtonWidget, ReleaseHeightDecidesAction) {
    QWidget window;
    auto *b = new cButton(&window);
    b->resize(23, 20);
    window.show();
    QSignalSpy action(b, &cButton::Action);
    struct Case {
        QPoint release;
        int actions;
    } cases[] = {{{10, 10}, 1}, {{10, 0}, 0}, {{10, 20}, 0}, {{-50, 10}, 1}};
    for (const Case &c : cases) {
        action.clear();
        QTest::mousePress(b, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_TRUE(b->isPressed());
        QTest::mouseRelease(b, Qt::LeftButton, {}, c.release);
        EXPECT_EQ(action.count(), c.actions) << c.release.x() << "," << c.release.y();
        // The pressed state is cleared on every release, whether or not Action fired.
        EXPECT_FALSE(b->isPressed());
    }
}

TEST(SimpleCanvasButtonWidget, BevelFillAndEdgeReleases) {
    QWidget window;
    auto *b = new SimpleCanvasButton(&window);
    b->resize(20, 20);
    b->setBackcolor(QColor(200, 40, 40));
    window.show();
    const QImage img = b->grab().toImage();
    // On a 20x20 button, the inside keeps the back colour, the right column and bottom row are
    // grey 140, and row 1 is white.
    EXPECT_EQ(img.pixelColor(2, 2), QColor(200, 40, 40));
    EXPECT_EQ(img.pixelColor(18, 18), QColor(200, 40, 40));
    EXPECT_EQ(img.pixelColor(19, 10), QColor(140, 140, 140));
    EXPECT_EQ(img.pixelColor(10, 19), QColor(140, 140, 140));
    EXPECT_EQ(img.pixelColor(10, 1), QColor(255, 255, 255));

    QSignalSpy action(b, &SimpleCanvasButton::Action);
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(b->buttonPressed());
    // A release at the left edge (x 0) gives no Action, so only the first, full click is counted.
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(0, 10));
    EXPECT_FALSE(b->buttonPressed());
    EXPECT_EQ(action.count(), 1);
}

TEST(AutoButtonWidget, ToggleCycleAndDerivedPictures) {
    QImage picture(10, 10, QImage::Format_ARGB32);
    picture.fill(Qt::white);
    picture.setPixelColor(3, 3, QColor(100, 100, 200));
    // Only pure white counts as background; this pixel differs by one step and is treated as part
    // of the picture.
    picture.setPixelColor(4, 4, QColor(254, 255, 255)); // near-white is a pixel too

    QWidget window;
    auto *b = new AutoButton(&window);
    auto *label = new QLabel("Settings", &window);
    b->resize(20, 20);
    b->setBackdrop(picture);
    // Type 1 would normally show a stock picture, but here the backdrop set above is used.
    b->setButtonType(1); // the backdrop wins
    b->setToggle(true);
    b->setMyText(label);
    window.show();
    EXPECT_EQ(b->darknessValue(), 0.13);
    EXPECT_EQ(b->look(), AutoButton::Look::Normal);
    EXPECT_EQ(b->pressedIcon().size(), QSize(20, 20));
    // The pressed icon is made at the button's size, and uncovered white there is fully
    // transparent.
    EXPECT_EQ(qAlpha(b->pressedIcon().pixel(15, 15)), 0); // uncovered: white, empty
    EXPECT_LT(QColor(b->pressedIcon().pixel(3, 3)).value(), 200);
    // In the disabled icon, picture pixels get alpha 130 and white ones alpha 0.
    EXPECT_EQ(qAlpha(b->disabledIcon().pixel(4, 4)), 130);
    EXPECT_EQ(qAlpha(b->disabledIcon().pixel(0, 0)), 0);

    QStringList events;
    QObject::connect(b, &AutoButton::MouseDown, [&] { events << "down"; });
    QObject::connect(b, &AutoButton::Action, [&] { events << "action"; });
    QObject::connect(b, &AutoButton::MouseUp, [&] { events << "up"; });
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(10, 10));
    // Switching the toggle on emits MouseDown, Action and MouseUp in that order, and makes the
    // linked label bold.
    EXPECT_EQ(events, QStringList({"down", "action", "up"}));
    EXPECT_TRUE(b->toggleOn());
    EXPECT_EQ(b->look(), AutoButton::Look::Pressed);
    EXPECT_TRUE(label->font().bold());
    b->Enable(false);
    // Disabling a toggle that is on keeps its pressed look.
    EXPECT_EQ(b->look(), AutoButton::Look::Pressed); // a toggle that is on keeps its look
    b->Enable(true);

    events.clear();
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(10, 10));
    // Switching the toggle off emits no Action and returns the label to normal weight.
    EXPECT_EQ(events, QStringList({"down", "up"}));
    EXPECT_FALSE(b->toggleOn());
    EXPECT_EQ(b->look(), AutoButton::Look::Normal);
    EXPECT_FALSE(label->font().bold());
}

TEST(AutoButtonWidget, StockPicturesAreTheShippedButtonPictures) {
    // Each stock type shows the application's own picture, on any desktop.
    const QStringList files{"AddButton.png",  "RemoveButton.png", "ActionMenuButton.png",
                            "HelpButton.png", "DeleteButton.png", "column2_16x16.png",
                            "ok.bmp",         "xcancel.bmp"};
    QWidget window;
    window.show();
    // Types 1 to 8 map in order to the files listed above.
    for (int type = 1; type <= 8; ++type) {
        auto *b = new AutoButton(&window);
        b->setButtonType(type);
        b->resize(20, 20);
        b->show();
        EXPECT_EQ(b->look(), AutoButton::Look::Normal) << type;
        const QImage shipped(QStringLiteral(":/Resources/") + files.at(type - 1));
        ASSERT_FALSE(shipped.isNull()) << files.at(type - 1).toStdString();
        // The enabled icon keeps the size of the bundled resource picture.
        EXPECT_EQ(b->enabledIcon().size(), shipped.size()) << type;
        EXPECT_FALSE(b->pressedIcon().isNull()) << type;
    }
}

TEST(AutoButtonWidget, DisabledAtOpenAndMissingStockPicture) {
    // A provider that returns no image for every type, so stock types have nothing to show.
    AutoButton::setStockPictureProvider([](int) { return QImage(); });
    QWidget window;
    auto *b = new AutoButton(&window);
    b->setButtonType(3);
    b->resize(20, 20);
    QSignalSpy opened(b, &AutoButton::open);
    window.show();
    // `open` is emitted once, when the button is first shown.
    EXPECT_EQ(opened.count(), 1);
    // With no picture, the look is None, and a click must not break anything.
    EXPECT_EQ(b->look(), AutoButton::Look::None);
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(10, 10)); // no picture: nothing breaks

    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(Qt::black);
    auto *d = new AutoButton(&window);
    d->setBackdrop(picture);
    d->setEnabled(false);
    d->show();
    // A button disabled before it is shown opens with the Disabled look. `Enable(true)` returns it
    // to Normal.
    EXPECT_EQ(d->look(), AutoButton::Look::Disabled);
    d->Enable(true);
    EXPECT_EQ(d->look(), AutoButton::Look::Normal);
    // Restores the default provider for later tests.
    AutoButton::setStockPictureProvider(nullptr);
}

TEST(FontEditFieldWidget, PanelBindsToTheFocusedStyledField) {
    QWidget window;
    auto *a = new FontEditField(&window);
    auto *b = new FontEditField(&window);
    auto *plain = new FontEditField(&window);
    // An unstyled field, which the panel must not bind to.
    plain->setStyled(false);
    a->setGeometry(100, 200, 300, 50);
    b->setGeometry(100, 260, 300, 50);
    plain->setGeometry(100, 320, 300, 50);
    window.resize(600, 400);
    window.show();
    // Activates the window, so focus changes reach the fields.
    QApplication::setActiveWindow(&window);
    QAction *item = FontPanel::EditShowFonts();
    ASSERT_EQ(item->text(), "Show Fonts");

    a->setFocus();
    a->ShowTheFontPanel();
    FontPanel *panel = FontPanel::openPanel();
    ASSERT_TRUE(panel);
    // Opening the panel switches the menu item's text to "Hide Fonts".
    EXPECT_EQ(item->text(), "Hide Fonts");
    EXPECT_EQ(panel->TextField(), a);
    // The panel is placed 20 px to the right of the bound field's right edge, in global
    // coordinates.
    EXPECT_EQ(panel->pos().x(), a->mapToGlobal(QPoint(a->width(), 0)).x() + 20);

    b->setFocus();
    // Polls for up to 2 s, because the field becomes active only once its focus event is handled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return b->IsActive(); }, 2000));
    EXPECT_FALSE(a->IsActive());
    EXPECT_EQ(panel->TextField(), b);

    QSignalSpy changed(b, &FontEditField::StyleChanged);
    b->selectAll();
    panel->BoldButton()->click();
    // Bold on a selection in the bound field changes its weight and emits StyleChanged once.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(b->fontWeight(), QFont::Bold);

    plain->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return plain->IsActive(); }, 2000));
    EXPECT_EQ(panel->TextField(), nullptr);
    // Focusing the unstyled field unbinds the panel and disables the menu item.
    EXPECT_FALSE(item->isEnabled());
    panel->BoldButton()->click(); // bound to none: changes nothing and switches itself off
    EXPECT_FALSE(panel->BoldButton()->isChecked());

    b->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return b->IsActive(); }, 2000));
    // Triggering the item while the panel is shown closes the panel, and the item's text returns
    // to "Show Fonts".
    item->trigger(); // the menu item, chosen while b has the focus
    ASSERT_TRUE(QTest::qWaitFor([&] { return !FontPanel::openPanel(); }, 2000));
    EXPECT_EQ(item->text(), "Show Fonts");

    // Closing the window that holds a field closes a shown panel.
    a->ShowTheFontPanel();
    ASSERT_TRUE(FontPanel::openPanel());
    window.close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !FontPanel::openPanel(); }, 2000));
    EXPECT_EQ(item->text(), "Show Fonts");
}
