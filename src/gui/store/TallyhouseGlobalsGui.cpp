/*
 * Keeps the program-wide bracket pictures in function-local statics, builds tiled bracket
 * backdrops, and finds a top-level window that already holds a given pool file.
 */
#include "gui/store/TallyhouseGlobalsGui.h"

#include <QApplication>
#include <QFileInfo>
#include <QPainter>
#include <QWidget>

#include "core/platform/Prompter.h"

namespace TallyhouseGlobals {

namespace {
// Larger pictures than this are never needed for a bracket backdrop.
constexpr qint64 kMaxPixels = qint64(64) * 1024 * 1024;
} // namespace

QList<QImage> &button_image() {
    // Made on first call with eleven null images and shared for the rest of the program's run.
    static QList<QImage> images(11);
    return images;
}

QImage &bkt_pic1() {
    static QImage picture;
    return picture;
}

QImage &bkt_pic2() {
    static QImage picture;
    return picture;
}

QImage Draw_Picture(int width, int height, const QImage &background, Prompter &prompter) {
    QImage picture;
    // Zero or negative sizes and sizes above kMaxPixels (64·1024·1024 pixels) are never allocated.
    // They take the same prompt path as a failed allocation.
    if (width > 0 && height > 0 && qint64(width) * height <= kMaxPixels)
        picture = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull()) {
        PromptRequest r;
        r.message = QStringLiteral("Paint Bracket Picture Error: Not enough memory to continue");
        prompter.ask(r);
        return {};
    }
    // A null background gives a null image without a prompt. This check runs after allocation, so
    // a memory error is reported first.
    if (background.isNull() || background.width() <= 0 || background.height() <= 0)
        return {};
    picture.fill(Qt::transparent);
    const int w = background.width();
    const int h = background.height();
    // Ceiling division lets a partial tile cover the edge: width 100 with a tile 30 wide gives 4
    // columns, and the last one is clipped.
    const int columns = (width + w - 1) / w;
    const int rows = (height + h - 1) / h;
    QPainter painter(&picture);
    for (int c = 0; c < columns; ++c) {
        for (int r = 0; r < rows; ++r)
            painter.drawImage(c * w, r * h, background);
    }
    return picture;
}

bool IsFileOpen(const QString &path) {
    const QString wanted = QFileInfo(path).absoluteFilePath();
    const QWidgetList windows = QApplication::topLevelWidgets();
    // Searches from the last top-level widget to the first, and only the first match is brought
    // forward.
    for (qsizetype i = windows.size() - 1; i >= 0; --i) {
        QWidget *w = windows.at(i);
        const QString file = w->property(kPoolFileProperty).toString();
        if (file.isEmpty())
            continue;
        if (QFileInfo(file).absoluteFilePath().compare(wanted, Qt::CaseInsensitive) == 0) {
            w->show();
            w->raise();
            w->activateWindow();
            return true;
        }
    }
    return false;
}

} // namespace TallyhouseGlobals
