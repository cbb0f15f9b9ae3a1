/*
 * Checks the splitter bar through synthetic mouse events and direct calls. A drag must move the
 * bar and resize the panes on both sides; a pane squeezed to nothing hides and gets its size back;
 * and a bar marked proportional keeps its ratio when the window grows. Dimple handles must draw
 * exactly the pixels their tables give, a concealed bar must ignore drags, and a deleted neighbour
 * must drop out of the bar's model. The last test checks that the widget animation brings a
 * control to its target geometry.
 */
#include <gtest/gtest.h>

#include <QListWidget>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include "gui/controls/AKWidgetAnimation.h"
#include "gui/controls/SmartSplitter.h"

namespace {
// Builds the event with the global position mapped from the local one and delivers it at once.
// Left is always the button that changed, and buttons gives what is held down.
void sendMouse(QWidget *w, QEvent::Type type, QPoint local, Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(local), QPointF(w->mapToGlobal(local)), Qt::LeftButton, buttons,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
} // namespace

TEST(SmartSplitterWidget, DragMovesAndResizesTheNeighbours) {
    QWidget window;
    window.resize(800, 400);
    auto *left = new QListWidget(&window);
    left->setObjectName("left");
    left->setGeometry(0, 0, 300, 400);
    auto *bar = new SmartSplitter(&window);
    bar->setObjectName("bar");
    bar->setGeometry(300, 0, 10, 400);
    auto *right = new QListWidget(&window);
    right->setObjectName("right");
    right->setGeometry(310, 0, 490, 400);
    // The spies are made before show(), so an Open emitted while showing is counted.
    QSignalSpy opened(bar, &SmartSplitter::Open);
    QSignalSpy moved(bar, &SmartSplitter::Moved);
    window.show();
    EXPECT_EQ(opened.count(), 1);
    // The bar is 10 wide and 400 tall; it reports itself vertical and shows the left-right resize
    // cursor.
    EXPECT_TRUE(bar->isVerticalBar());
    EXPECT_EQ(bar->cursor().shape(), Qt::SplitHCursor);
    // Nothing attached by the owner: the bar found both neighbours.
    EXPECT_EQ(bar->model().attachedControls().size(), 2);

    sendMouse(bar, QEvent::MouseButtonPress, QPoint(5, 200), Qt::LeftButton);
    // From x=5 to x=-95 the drag is 100 pixels to the left. The bar goes from 300 to 200 and the
    // left pane from 300 to 200 wide; the right pane moves from 310 to 210 and widens from 490 to
    // 590.
    sendMouse(bar, QEvent::MouseMove, QPoint(-95, 200), Qt::LeftButton);
    sendMouse(bar, QEvent::MouseButtonRelease, QPoint(5, 200), Qt::NoButton);
    EXPECT_EQ(bar->x(), 200);
    EXPECT_EQ(left->width(), 200);
    EXPECT_EQ(right->x(), 210);
    EXPECT_EQ(right->width(), 590);
    ASSERT_EQ(moved.count(), 1);
    // Moved carries the signed distance, -100.
    EXPECT_EQ(moved.first().first().toInt(), -100);

    // Squeezed past nothing and back: the pane gets its size back.
    bar->setPosition(-10);
    EXPECT_TRUE(left->isHidden());
    bar->setPosition(150);
    EXPECT_EQ(left->width(), 150);
    EXPECT_FALSE(left->isHidden());

    // The window grows: a bar in proportion keeps its proportion.
    bar->model().StayProportional = true;
    const double p = bar->proportion();
    window.resize(1000, 400);
    // Nothing lays out the window here, so the right pane is widened by hand before behave()
    // places the bar again.
    right->resize(right->width() + 200, 400);
    bar->behave();
    EXPECT_NEAR(bar->proportion(), p, 0.01);
}

TEST(SmartSplitterWidget, DimplesAreDrawnFromTheirTablesAndEnterAndPaintAreRaised) {
    QWidget window;
    window.resize(200, 200);
    auto *bar = new SmartSplitter(&window);
    // 12 wide and 200 tall, so the centre is (6, 100).
    bar->setGeometry(100, 0, 12, 200);
    QSignalSpy entered(bar, &SmartSplitter::MouseEnter);
    QSignalSpy painted(bar, &SmartSplitter::Paint);
    window.show();
    // Rendering needs the window exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // One large dimple: a 5 x 5 sprite at the centre, corners untouched.
    bar->setHandleType(4);
    ASSERT_TRUE(bar->model().handleDimple() && bar->model().handleLarge());
    // Rendering onto a transparent image leaves alpha 0 wherever nothing is drawn; active first
    // makes the bar's window active.
    const auto drawn = [bar](bool active) {
        QImage image(bar->size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        if (active)
            bar->activateWindow();
        bar->render(&image, {}, {}, QWidget::RenderFlags());
        return image;
    };
    const QImage image = drawn(true);
    EXPECT_GT(painted.count(), 0);
    const int cx = bar->width() / 2, cy = bar->height() / 2;
    // Whether the window is active picks which table of values applies.
    const bool normal = bar->isActiveWindow();
    for (int row = 1; row <= 5; ++row)
        for (int column = 1; column <= 5; ++column) {
            // Sprite columns and rows 1 to 5 land on cx-2..cx+2 and cy-2..cy+2, so (3,3) is the
            // centre pixel.
            const QColor pixel = image.pixelColor(cx - 3 + column, cy - 3 + row);
            const double value = bar->model().dimplePixelValue(column, row, normal);
            // A negative value in the table means the pixel is left transparent.
            if (value < 0) {
                EXPECT_EQ(pixel.alpha(), 0) << column << "," << row;
                continue;
            }
            EXPECT_EQ(pixel.alpha(), 255);
            // Values above 1 are drawn at full brightness, so 1.1 gives 255.
            EXPECT_NEAR(pixel.value(), std::min(value, 1.0) * 255, 1.0) << column << "," << row;
        }
    EXPECT_NEAR(bar->model().dimplePixelValue(3, 4, true), 1.1, 1e-9);
    EXPECT_NEAR(bar->model().dimplePixelValue(1, 3, false), 0.484, 1e-9);

    // Three small dimples six pixels apart down the middle.
    bar->setHandleType(3);
    const QImage small = drawn(true);
    for (int k : {-6, 0, 6})
        EXPECT_EQ(small.pixelColor(cx, cy - k).alpha(), 255) << k;
    EXPECT_EQ(small.pixelColor(cx, cy - 3).alpha(), 0);

    // An enter event raises MouseEnter once and leaves the cursor unchanged.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(bar->mapToGlobal(QPoint(5, 5))));
    QApplication::sendEvent(bar, &enter);
    EXPECT_EQ(entered.count(), 1);
    EXPECT_EQ(bar->cursor().shape(), Qt::SplitHCursor);
}

TEST(SmartSplitterWidget, ConcealedBarIgnoresPresses) {
    QWidget window;
    window.resize(400, 300);
    auto *top = new QListWidget(&window);
    top->setGeometry(0, 0, 400, 100);
    auto *bar = new SmartSplitter(&window);
    // 400 wide and 8 tall; the bar reports itself horizontal.
    bar->setGeometry(0, 100, 400, 8);
    window.show();
    EXPECT_FALSE(bar->isVerticalBar());
    bar->setConceal(true);
    // The press and a 56-pixel drag down leave the concealed bar where it was.
    sendMouse(bar, QEvent::MouseButtonPress, QPoint(5, 4), Qt::LeftButton);
    sendMouse(bar, QEvent::MouseMove, QPoint(5, 60), Qt::LeftButton);
    EXPECT_EQ(bar->y(), 100);
}

TEST(SmartSplitterWidget, DestroyedControlIsForgotten) {
    QWidget window;
    window.resize(800, 400);
    auto *bar = new SmartSplitter(&window);
    bar->setGeometry(300, 0, 10, 400);
    auto *right = new QListWidget(&window);
    right->setGeometry(310, 0, 490, 400);
    window.show();
    // Only the right pane touches this bar.
    ASSERT_EQ(bar->model().attachedControls().size(), 1);
    // Deleting the control removes it from the model, and the largest attached control becomes
    // null; behave() is then called with nothing attached.
    delete right;
    EXPECT_TRUE(bar->model().attachedControls().isEmpty());
    EXPECT_EQ(bar->model().maxAttachedControl(), nullptr);
    bar->behave();
}

TEST(AKWidgetAnimation, ControlLandsOnTarget) {
    QWidget window;
    auto *child = new QWidget(&window);
    child->setGeometry(10, 10, 50, 50);
    window.resize(300, 300);
    window.show();
    auto task = AKWidgetAnimation::Animate(child, {100, 20, 80, 60}, 0.05, 0);
    ASSERT_TRUE(task);
    // Waits up to two seconds for the animation to reach the target rectangle.
    ASSERT_TRUE(QTest::qWaitFor([&] { return child->geometry() == QRect(100, 20, 80, 60); }, 2000));
    // A null widget yields no task.
    EXPECT_FALSE(AKWidgetAnimation::Animate(nullptr, {}, 1, 0));
}
