// Draws the application's pictures and writes them into the folder given as
// the only argument (src/gui/resources/pictures). The files are committed; run
// this again only after changing a drawing:
//   cmake --build build-test --target th_make_pictures && build-test/src/th_make_pictures
//   src/gui/resources/pictures
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

using Draw = std::function<void(QPainter &)>;
// Set once by main from the single argument before any save. save joins each file name onto it, so
// every file lands in this one folder.
QString outDir;

// Gives each drawing a w×h premultiplied ARGB canvas cleared to fill, with antialiasing on and
// coordinates in pixels from the top left. The default transparent fill is what lets maskOf tell
// the shape from the background.
QImage paint(int w, int h, const Draw &draw, QColor fill = Qt::transparent) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    return image;
}

// On failure it prints the path and returns false instead of stopping, so main keeps writing the
// rest and reports through its exit code. The format follows the file extension, since none is
// named. The quality of 95 matters for the JPEG files.
bool save(const QImage &image, const QString &name) {
    const QString path = QDir(outDir).filePath(name);
    QImage out = image;
    // BMP and JPEG carry no alpha: flatten onto white.
    if (name.endsWith(QLatin1String(".bmp")) || name.endsWith(QLatin1String(".jpg"))) {
        // Painting the image over white blends antialiased edges into white. A black pixel at half
        // alpha, for example, comes out mid grey.
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter p(&flat);
        p.drawImage(0, 0, image);
        p.end();
        out = flat;
    }
    if (!out.save(path, nullptr, 95)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// The mask of a picture: black where it is opaque, white elsewhere.
QImage maskOf(const QImage &image) {
    // A pixel with alpha of 96 or more becomes black (opaque) and anything fainter white, so the
    // faint outer fringe of antialiasing is cut: alpha 95 gives white, alpha 200 black. The mask
    // has no alpha, so flattening it in save leaves it as it is.
    QImage mask(image.size(), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            mask.setPixel(x, y, qAlpha(image.pixel(x, y)) >= 96 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    return mask;
}

// Round caps and joins give short strokes, such as arrowheads and check marks, rounded ends. The
// default width is 1.5 pixels.
QPen pen(QColor c, qreal w = 1.5) {
    return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// The outline cuts a 7-pixel diagonal off the top-right corner, and the two extra lines draw the
// edges of the fold. Like the other helpers, it leaves its pen and brush set on the painter, so
// callers set their own before drawing more.
void page(QPainter &p, QRectF r) {
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - 7, r.top());
    path.lineTo(r.right(), r.top() + 7);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setPen(pen(QColor(90, 90, 90)));
    p.setBrush(Qt::white);
    p.drawPath(path);
    p.drawLine(QPointF(r.right() - 7, r.top()), QPointF(r.right() - 7, r.top() + 7));
    p.drawLine(QPointF(r.right() - 7, r.top() + 7), QPointF(r.right(), r.top() + 7));
}

// The two flap lines run from the top corners to a point 2 pixels below the centre.
void envelope(QPainter &p, QRectF r, QColor c) {
    p.setPen(pen(QColor(60, 60, 60)));
    p.setBrush(c);
    p.drawRoundedRect(r, 2, 2);
    p.drawLine(r.topLeft(), QPointF(r.center().x(), r.center().y() + 2));
    p.drawLine(r.topRight(), QPointF(r.center().x(), r.center().y() + 2));
}

// The inner ellipse is narrowed by 28% of the width on each side to draw a meridian, and the two
// lines cross at the centre.
void globe(QPainter &p, QRectF r) {
    p.setPen(pen(QColor(20, 70, 130)));
    p.setBrush(QColor(120, 180, 235));
    p.drawEllipse(r);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(r.adjusted(r.width() * 0.28, 0, -r.width() * 0.28, 0));
    p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
    p.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
}

// Sixteen points go around the centre every π/8 radians, even ones at 75% of the radius and odd
// ones at the full radius, making 8 teeth. With radius 13 the points alternate at 9.75 and 13 from
// the centre. The first point starts the path and the rest extend it.
void gear(QPainter &p, QPointF c, qreal radius, QColor colour) {
    p.setPen(pen(colour.darker(150), 1));
    p.setBrush(colour);
    QPainterPath path;
    for (int i = 0; i < 16; ++i) {
        const qreal a = i * M_PI / 8;
        const qreal r = (i % 2) ? radius : radius * 0.75;
        const QPointF pt(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        i ? path.lineTo(pt) : path.moveTo(pt);
    }
    path.closeSubpath();
    p.drawPath(path);
    p.setBrush(Qt::white);
    // The hole is drawn white over the body, with radius 0.3 of the gear.
    p.drawEllipse(c, radius * 0.3, radius * 0.3);
}

// Each head stroke runs back from the tip at ±0.6 radians from the shaft, with length 3×w. For
// import's arrow from (16,3) to (16,22) with w 3, the angle is π/2 and the head is 9, so the
// strokes end near (10.9,14.6) and (21.1,14.6).
void arrow(QPainter &p, QPointF from, QPointF to, QColor c, qreal w = 3) {
    p.setPen(pen(c, w));
    p.drawLine(from, to);
    const qreal a = std::atan2(to.y() - from.y(), to.x() - from.x());
    const qreal head = 3 * w;
    p.drawLine(to, to - QPointF(head * std::cos(a - 0.6), head * std::sin(a - 0.6)));
    p.drawLine(to, to - QPointF(head * std::cos(a + 0.6), head * std::sin(a + 0.6)));
}

// Each arm reaches s from the centre, so the cross is 2s wide. minus has the same signature, which
// lets the list-button drawing choose between the two with one conditional.
void plus(QPainter &p, QPointF c, qreal s, QColor colour, qreal w = 3) {
    p.setPen(pen(colour, w));
    p.drawLine(QPointF(c.x() - s, c.y()), QPointF(c.x() + s, c.y()));
    p.drawLine(QPointF(c.x(), c.y() - s), QPointF(c.x(), c.y() + s));
}

void minus(QPainter &p, QPointF c, qreal s, QColor colour, qreal w = 3) {
    p.setPen(pen(colour, w));
    p.drawLine(QPointF(c.x() - s, c.y()), QPointF(c.x() + s, c.y()));
}

// Both seam arcs come from rectangles 0.9 of the ball's width, centred on its left and right
// edges. Qt counts arc angles in sixteenths of a degree, so each arc sweeps 120° of the side that
// faces into the ball.
void ball(QPainter &p, QRectF r) {
    p.setPen(pen(QColor(90, 40, 0)));
    p.setBrush(QColor(236, 120, 30));
    p.drawEllipse(r);
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
    p.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
    p.drawArc(r.adjusted(-r.width() * 0.45, r.height() * 0.1, -r.width() * 0.55, -r.height() * 0.1), -60 * 16,
              120 * 16);
    p.drawArc(r.adjusted(r.width() * 0.55, r.height() * 0.1, r.width() * 0.45, -r.height() * 0.1), 120 * 16,
              120 * 16);
}

// One toolbar picture: its file, its mask file and its drawing. main paints each entry once at
// 32×32 and derives the mask from that same image.
struct Toolbar {
    const char *file;
    const char *mask;
    Draw draw;
};

} // namespace

// Returns 2 on a wrong argument count, 1 if any file could not be written, and 0 otherwise.
int main(int argc, char **argv) {
    // Set before the application object is built, so Qt uses the offscreen platform and the tool
    // runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    outDir = QString::fromLocal8Bit(argv[1]);
    // The result is not checked; a folder that cannot be made shows up as write errors from save.
    QDir().mkpath(outDir);
    // Combined with &=, so a failed file does not stop the later ones from being tried.
    bool ok = true;

    const QList<Toolbar> toolbar = {
        {"newFile.png", "newFile_mask.png",
         [](QPainter &p) {
             page(p, QRectF(6, 3, 18, 25));
             // The plus overlaps the page's lower-right corner, its arms reaching from 18 to 28.
             plus(p, QPointF(23, 23), 5, QColor(30, 140, 40));
         }},
        {"open_folder.png", "open_folder_mask.png",
         [](QPainter &p) {
             p.setPen(pen(QColor(140, 100, 10)));
             p.setBrush(QColor(240, 200, 80));
             p.drawRoundedRect(QRectF(3, 8, 26, 19), 2, 2);
             p.setBrush(QColor(250, 220, 120));
             // The front is skewed so its top edge starts right of the back and runs past it,
             // while its bottom meets the back's bottom at 27.
             QPolygonF front({QPointF(6, 14), QPointF(31, 14), QPointF(27, 27), QPointF(3, 27)});
             p.drawPolygon(front);
         }},
        {"save.png", "save_mask.png",
         [](QPainter &p) {
             p.setPen(pen(QColor(20, 50, 100)));
             p.setBrush(QColor(50, 110, 190));
             p.drawRoundedRect(QRectF(4, 4, 24, 24), 3, 3);
             p.setBrush(Qt::white);
             p.drawRect(QRectF(9, 4, 14, 9));
             p.setBrush(QColor(210, 220, 235));
             p.drawRect(QRectF(8, 18, 16, 10));
         }},
        {"bracket.png", "bracket_mask.png",
         [](QPainter &p) {
             p.setPen(pen(QColor(30, 30, 30), 2));
             // Four stubs at y 5, 13, 19 and 27 are joined in pairs at x 11. Their midpoints, 9
             // and 23, feed the next round joined at x 19, and its midpoint 16 carries the final
             // line to the ball.
             for (int y : {5, 13, 19, 27})
                 p.drawLine(QPointF(3, y), QPointF(11, y));
             p.drawLine(QPointF(11, 5), QPointF(11, 13));
             p.drawLine(QPointF(11, 19), QPointF(11, 27));
             p.drawLine(QPointF(11, 9), QPointF(19, 9));
             p.drawLine(QPointF(11, 23), QPointF(19, 23));
             p.drawLine(QPointF(19, 9), QPointF(19, 23));
             p.drawLine(QPointF(19, 16), QPointF(29, 16));
             p.setBrush(QColor(236, 120, 30));
             p.drawEllipse(QPointF(27, 16), 3, 3);
         }},
        {"reports_toolbar.png", "reports_toolbar_mask.png",
         [](QPainter &p) {
             page(p, QRectF(5, 3, 22, 26));
             p.setPen(Qt::NoPen);
             const QColor bars[] = {QColor(46, 117, 182), QColor(84, 160, 60), QColor(220, 120, 30)};
             for (int i = 0; i < 3; ++i) {
                 p.setBrush(bars[i]);
                 // Bar i sits at x 9+5i with height (i+2)×3, all ending at y 24. Bar 0 spans 18–24
                 // and bar 2 spans 12–24.
                 p.drawRect(QRectF(9 + i * 5, 24 - (i + 2) * 3, 4, (i + 2) * 3));
             }
         }},
        {"mail.png", "mail_mask.png",
         [](QPainter &p) { envelope(p, QRectF(3, 8, 26, 17), QColor(250, 245, 225)); }},
        {"logo.png", "logo_mask.png", [](QPainter &p) { ball(p, QRectF(3, 3, 26, 26)); }},
        {"webform.png", "webform_mask.png",
         [](QPainter &p) {
             p.setPen(pen(QColor(60, 60, 60)));
             p.setBrush(Qt::white);
             p.drawRoundedRect(QRectF(3, 4, 26, 24), 2, 2);
             p.setBrush(QColor(46, 117, 182));
             // The band shares the form's top-left corner and is drawn over its top 5 pixels.
             p.drawRect(QRectF(3, 4, 26, 5));
             p.setBrush(QColor(230, 230, 230));
             for (int y : {12, 17})
                 p.drawRect(QRectF(12, y, 14, 3));
             p.setBrush(QColor(84, 160, 60));
             p.drawRoundedRect(QRectF(16, 22, 10, 4), 1, 1);
         }},
        {"import.png", "import_mask.png",
         [](QPainter &p) {
             p.setPen(pen(QColor(60, 60, 60)));
             p.setBrush(QColor(200, 200, 200));
             p.drawRect(QRectF(4, 20, 24, 8));
             arrow(p, QPointF(16, 3), QPointF(16, 22), QColor(30, 140, 40));
         }},
        {"print.png", "print_mask.png",
         [](QPainter &p) {
             p.setPen(pen(QColor(60, 60, 60)));
             p.setBrush(Qt::white);
             // The order matters: the body is drawn over the top sheet's lower part, and the lower
             // sheet over the body.
             p.drawRect(QRectF(9, 3, 14, 10));
             p.setBrush(QColor(150, 150, 160));
             p.drawRoundedRect(QRectF(3, 12, 26, 11), 2, 2);
             p.setBrush(Qt::white);
             p.drawRect(QRectF(9, 19, 14, 10));
         }},
        {"settings.png", "settings_mask.png",
         [](QPainter &p) { gear(p, QPointF(16, 16), 13, QColor(150, 150, 160)); }},
        {"ftp2.png", "ftp2Mask.png",
         [](QPainter &p) {
             globe(p, QRectF(2, 8, 22, 22));
             arrow(p, QPointF(25, 20), QPointF(25, 3), QColor(30, 140, 40));
         }},
        {"appearance.png", "appearance_mask.png",
         [](QPainter &p) {
             p.setPen(pen(QColor(120, 90, 50)));
             p.setBrush(QColor(235, 215, 175));
             p.drawEllipse(QRectF(3, 5, 26, 22));
             // dots and at are parallel arrays read by the same index, so the loop count must
             // match both.
             const QColor dots[] = {Qt::red, QColor(30, 140, 40), QColor(46, 117, 182), QColor(240, 200, 40)};
             const QPointF at[] = {{10, 11}, {17, 9}, {23, 13}, {22, 20}};
             p.setPen(Qt::NoPen);
             for (int i = 0; i < 4; ++i) {
                 p.setBrush(dots[i]);
                 p.drawEllipse(at[i], 3, 3);
             }
             p.setBrush(Qt::white);
             // The white dot comes after the coloured ones with no pen, since the pen was cleared
             // above.
             p.drawEllipse(QPointF(11, 20), 3, 3);
         }},
        {"fields.png", "fields_mask.png",
         [](QPainter &p) {
             p.setPen(pen(QColor(60, 60, 60)));
             for (int i = 0; i < 3; ++i) {
                 p.setBrush(Qt::white);
                 // The rows are spaced 8 pixels apart; the check mark drawn after the loop sits in
                 // the first box.
                 p.drawRect(QRectF(4, 5 + i * 8, 6, 6));
                 p.drawLine(QPointF(13, 8 + i * 8), QPointF(28, 8 + i * 8));
             }
             p.setPen(pen(QColor(30, 140, 40), 2));
             p.drawLine(QPointF(5, 8), QPointF(7, 10));
             p.drawLine(QPointF(7, 10), QPointF(11, 4));
         }},
        {"payouts.png", "payouts_mask.png",
         [](QPainter &p) {
             p.setPen(pen(QColor(130, 100, 0)));
             p.setBrush(QColor(240, 200, 40));
             p.drawEllipse(QRectF(3, 3, 26, 26));
             QFont f;
             // A pixel size keeps the glyph fixed to the canvas whatever the screen resolution.
             // The default font family comes from whatever fonts the machine running the tool has.
             f.setPixelSize(18);
             f.setBold(true);
             p.setFont(f);
             p.drawText(QRectF(3, 3, 26, 26), Qt::AlignCenter, QStringLiteral("$"));
         }},
        {"scoring.png", "scoring_mask.png",
         [](QPainter &p) {
             p.setPen(pen(QColor(30, 30, 30)));
             p.setBrush(QColor(40, 40, 40));
             p.drawRoundedRect(QRectF(2, 7, 28, 18), 3, 3);
             QFont f;
             f.setPixelSize(12);
             f.setBold(true);
             p.setFont(f);
             p.setPen(QColor(250, 200, 40));
             p.drawText(QRectF(2, 7, 28, 18), Qt::AlignCenter, QStringLiteral("123"));
         }},
        {"mail_pref.png", "mail_pref_mask.png",
         [](QPainter &p) {
             envelope(p, QRectF(2, 6, 24, 16), QColor(250, 245, 225));
             // The gear is drawn last so it overlaps the envelope's lower-right corner.
             gear(p, QPointF(24, 24), 7, QColor(150, 150, 160));
         }},
        {"Web.png", "Web_mask.png", [](QPainter &p) { globe(p, QRectF(3, 3, 26, 26)); }},
    };
    // Each picture and its mask come from the same image, so the mask always matches the outline
    // drawn.
    for (const Toolbar &t : toolbar) {
        const QImage image = paint(32, 32, t.draw);
        ok &= save(image, QString::fromLatin1(t.file));
        ok &= save(maskOf(image), QString::fromLatin1(t.mask));
    }

    // Faces of the small picture buttons.
    const QColor green(30, 140, 40), red(190, 30, 40), grey(150, 150, 150);
    // The small button faces are 16×16 PNGs that keep their alpha and have no mask.
    ok &= save(paint(16, 16, [&](QPainter &p) { plus(p, QPointF(8, 8), 5, green, 2.5); }),
               QStringLiteral("AddButton.png"));
    ok &= save(paint(16, 16, [&](QPainter &p) { minus(p, QPointF(8, 8), 5, red, 2.5); }),
               QStringLiteral("RemoveButton.png"));
    ok &= save(paint(16, 16,
                     [&](QPainter &p) {
                         gear(p, QPointF(7, 8), 6, grey);
                         p.setPen(Qt::NoPen);
                         p.setBrush(Qt::black);
                         p.drawPolygon(QPolygonF({QPointF(11, 11), QPointF(16, 11), QPointF(13.5, 15)}));
                     }),
               QStringLiteral("ActionMenuButton.png"));
    // Draws the circle inset by 1 pixel, with a "?" at 70% of the size: 11 pixels on 16, since int
    // truncates 11.2, and 22 on 32.
    const auto helpFace = [](QPainter &p, int size, QColor ring) {
        p.setPen(pen(ring.darker(140)));
        p.setBrush(ring);
        p.drawEllipse(QRectF(1, 1, size - 2, size - 2));
        QFont f;
        f.setPixelSize(int(size * 0.7));
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, QStringLiteral("?"));
    };
    ok &= save(paint(16, 16, [&](QPainter &p) { helpFace(p, 16, QColor(46, 117, 182)); }),
               QStringLiteral("HelpButton.png"));
    ok &= save(paint(16, 16,
                     [&](QPainter &p) {
                         p.setPen(pen(red, 2.5));
                         p.drawLine(4, 4, 12, 12);
                         p.drawLine(12, 4, 4, 12);
                     }),
               QStringLiteral("DeleteButton.png"));
    // Kept in a variable so the picture and its mask come from one image. The half-pixel offsets
    // put the 1-pixel lines on pixel centres.
    const QImage columns = paint(16, 16, [&](QPainter &p) {
        p.setPen(pen(QColor(60, 60, 60), 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1.5, 2.5, 13, 11));
        p.drawLine(QPointF(8, 2.5), QPointF(8, 13.5));
        p.setBrush(QColor(46, 117, 182));
        p.drawRect(QRectF(1.5, 2.5, 13, 3));
    });
    ok &= save(columns, QStringLiteral("column2_16x16.png"));
    ok &= save(maskOf(columns), QStringLiteral("column2_16x16Mask.png"));
    ok &= save(paint(16, 16,
                     [&](QPainter &p) {
                         p.setPen(pen(green, 2.5));
                         p.drawLine(QPointF(3, 8), QPointF(7, 12));
                         p.drawLine(QPointF(7, 12), QPointF(13, 4));
                     }),
               QStringLiteral("ok.bmp"));
    ok &= save(paint(16, 16,
                     [&](QPainter &p) {
                         p.setPen(pen(red, 2.5));
                         p.drawLine(4, 4, 12, 12);
                         p.drawLine(12, 4, 4, 12);
                     }),
               QStringLiteral("xcancel.bmp"));
    // 24 pixels wide to leave room for the triangle right of the gear.
    ok &= save(paint(24, 16,
                     [&](QPainter &p) {
                         gear(p, QPointF(8, 8), 7, grey);
                         p.setPen(Qt::NoPen);
                         p.setBrush(Qt::black);
                         p.drawPolygon(QPolygonF({QPointF(17, 6), QPointF(23, 6), QPointF(20, 10)}));
                     }),
               QStringLiteral("popupmenuIcon.png"));
    ok &= save(
        paint(16, 16, [&](QPainter &p) { arrow(p, QPointF(8, 14), QPointF(8, 2), QColor(46, 117, 182), 2); }),
        QStringLiteral("ftpUpLevel.png"));
    ok &= save(paint(16, 16,
                     [&](QPainter &p) {
                         p.setPen(pen(QColor(20, 100, 30)));
                         p.setBrush(QColor(60, 180, 70));
                         p.drawEllipse(QRectF(2, 2, 12, 12));
                     }),
               QStringLiteral("ftp_connect.png"));
    ok &= save(paint(16, 16,
                     [&](QPainter &p) {
                         p.setPen(pen(QColor(120, 10, 20)));
                         p.setBrush(QColor(210, 40, 50));
                         p.drawRoundedRect(QRectF(2, 2, 12, 12), 2, 2);
                     }),
               QStringLiteral("ftp_stop.png"));
    // The mask is taken from this image's alpha before save flattens the BMP copy onto white.
    const QImage down = paint(16, 16, [&](QPainter &p) {
        p.setPen(pen(QColor(60, 60, 60), 1));
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(QRectF(1.5, 11.5, 13, 3));
        arrow(p, QPointF(8, 1), QPointF(8, 11), green, 2);
    });
    ok &= save(down, QStringLiteral("download.bmp"));
    ok &= save(maskOf(down), QStringLiteral("download_mask.bmp"));
    // No mask of its own is written for Help. Help_mask comes from the pressed face, which
    // helpFace draws with the same circle and differs only in colour.
    ok &= save(paint(32, 32, [&](QPainter &p) { helpFace(p, 32, QColor(46, 117, 182)); }),
               QStringLiteral("Help.bmp"));
    const QImage helpDown = paint(32, 32, [&](QPainter &p) { helpFace(p, 32, QColor(25, 70, 120)); });
    ok &= save(helpDown, QStringLiteral("Help_down.bmp"));
    ok &= save(maskOf(helpDown), QStringLiteral("Help_mask.bmp"));

    // The add and remove buttons of lists: normal, pressed and disabled looks.
    const auto button = [&](QColor face, QColor glyph, bool add) {
        // The border rectangle at half-pixel offsets fits the 23×20 canvas exactly. The white fill
        // matters because these are JPEGs, which keep no alpha.
        return paint(
            23, 20,
            [&](QPainter &p) {
                p.setPen(pen(QColor(130, 130, 130), 1));
                p.setBrush(face);
                p.drawRect(QRectF(0.5, 0.5, 22, 19));
                (add ? plus : minus)(p, QPointF(11.5, 10), 5, glyph, 2.5);
            },
            Qt::white);
    };
    // Normal faces are light with dark glyphs, pressed faces darker, and disabled faces keep the
    // light face with a light glyph.
    ok &= save(button(QColor(245, 245, 245), QColor(50, 50, 50), true), QStringLiteral("PicAdd.jpg"));
    ok &= save(button(QColor(190, 190, 190), QColor(20, 20, 20), true), QStringLiteral("PicAddPressed.jpg"));
    ok &= save(button(QColor(245, 245, 245), QColor(190, 190, 190), true),
               QStringLiteral("PicAddDisabled.jpg"));
    ok &= save(button(QColor(245, 245, 245), QColor(50, 50, 50), false), QStringLiteral("PicRemove.jpg"));
    ok &= save(button(QColor(190, 190, 190), QColor(20, 20, 20), false),
               QStringLiteral("PicRemovePressed.jpg"));
    ok &= save(button(QColor(245, 245, 245), QColor(190, 190, 190), false),
               QStringLiteral("PicRemoveDisabled.jpg"));

    // The tile behind the main window: a faint court-floor pattern.
    ok &= save(paint(
                   64, 64,
                   [&](QPainter &p) {
                       // Vertical lines fall at x 0, 16, 32 and 48, and horizontal ones at y 8,
                       // 24, 40 and 56, with none at 64. When tiled, the next tile's x 0 supplies
                       // the missing edge, so the pattern repeats without doubled lines.
                       p.setPen(QPen(QColor(214, 184, 140), 1));
                       for (int x = 0; x < 64; x += 16)
                           p.drawLine(x, 0, x, 64);
                       p.setPen(QPen(QColor(225, 198, 158), 1));
                       for (int y = 8; y < 64; y += 16)
                           p.drawLine(0, y, 64, y);
                   },
                   QColor(232, 207, 168)),
               QStringLiteral("background.bmp"));

    // The team-slot swatches: light and dark blues, platinum, lime and red;
    // "Rd" ones are rounded (white corners), "Sq" ones square.
    struct Swatch {
        // One swatch: file name, gradient ends and corner shape.
        const char *file;
        QColor top, bottom;
        bool rounded;
    };
    const Swatch swatches[] = {
        {"BlueLtRd.bmp", QColor(225, 238, 250), QColor(170, 205, 240), true},
        {"BlueDkRd.bmp", QColor(120, 165, 215), QColor(50, 100, 170), true},
        {"SilverLtSq.bmp", QColor(245, 245, 247), QColor(205, 207, 212), false},
        {"SilverDkSq.bmp", QColor(200, 202, 207), QColor(140, 143, 150), false},
        {"BlueLtSq.bmp", QColor(225, 238, 250), QColor(170, 205, 240), false},
        {"BlueDkSq.bmp", QColor(120, 165, 215), QColor(50, 100, 170), false},
        {"LimeLtRd.bmp", QColor(235, 250, 210), QColor(190, 230, 130), true},
        {"LimeDkRd.bmp", QColor(170, 215, 90), QColor(100, 160, 40), true},
        {"RedltSq.bmp", QColor(245, 240, 240), QColor(215, 190, 192), false},
        {"RedDkSq.bmp", QColor(205, 150, 155), QColor(150, 60, 70), false},
    };
    // The gradient runs top to bottom over the 16-pixel height. A corner radius of 7 on a
    // 15-pixel-high rectangle makes the ends nearly round, leaving the white fill in the corners.
    for (const Swatch &s : swatches) {
        ok &= save(paint(
                       90, 16,
                       [&](QPainter &p) {
                           QLinearGradient g(0, 0, 0, 16);
                           g.setColorAt(0, s.top);
                           g.setColorAt(1, s.bottom);
                           p.setPen(QPen(s.bottom.darker(120), 1));
                           p.setBrush(g);
                           if (s.rounded)
                               p.drawRoundedRect(QRectF(0.5, 0.5, 89, 15), 7, 7);
                           else
                               p.drawRect(QRectF(0.5, 0.5, 89, 15));
                       },
                       Qt::white),
                   QString::fromLatin1(s.file));
    }
    // 0 only if every file was written.
    return ok ? 0 : 1;
}
