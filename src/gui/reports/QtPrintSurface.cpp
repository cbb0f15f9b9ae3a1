/*
 * Draws reports on a QPrinter through a painter the caller has begun. Measurements are taken at
 * once on the printer. Every drawing call is instead stored as a closure in page_ and only run on
 * the painter when newPage or finish flushes the page, so clearPage can drop a page unprinted.
 * Colour and pen width are captured into each recorded call, and each recorded page begins by
 * setting the current font. Custom reports skip the recording and print through a
 * ThPrintEditField.
 */
#include "gui/reports/QtPrintSurface.h"

#include <QAbstractTextDocumentLayout>
#include <QDate>
#include <QFontMetrics>
#include <QLocale>
#include <QPainter>
#include <QPrinter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <climits>
#include <cmath>

#include "gui/platform/StyledTextQt.h"
#include "gui/print/ThPrintEditField.h"

namespace {
QColor qcolor(RgbColor c) {
    return QColor(c.red, c.green, c.blue);
}

QFont makeFont(const QString &family, double pixelSize, bool bold, bool italic) {
    QFont font(family);
    // Rounded to whole pixels, at least 1: 0.4 gives 1, and 11.5 gives 12.
    font.setPixelSize(std::max(1, int(std::lround(pixelSize))));
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// The runs of a styled text as a text document, every run at one size.
void fillDocument(QTextDocument &doc, const StyledText &text, double pixelSize) {
    QTextCursor cursor(&doc);
    for (const StyledRun &run : text.runs) {
        QTextCharFormat format;
        format.setFont(makeFont(run.font, pixelSize, run.bold, run.italic));
        format.setFontUnderline(run.underline);
        format.setForeground(qcolor(run.color));
        QString t = run.text;
        // Carriage returns become newlines, so each one starts a new paragraph in the document.
        t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        cursor.insertText(t, format);
    }
}
} // namespace

QtPrintSurface::QtPrintSurface(QPrinter &printer, QPainter &painter)
    : printer_(printer), painter_(painter), font_(painter.font()), color_(Qt::black) {}

QtPrintSurface::~QtPrintSurface() = default;

double QtPrintSurface::horizontalResolution() const {
    return printer_.resolution();
}

int QtPrintSurface::printableWidth() const {
    return printer_.width();
}

int QtPrintSurface::printableHeight() const {
    return printer_.height();
}

int QtPrintSurface::paperWidth() const {
    return int(std::lround(printer_.paperRect(QPrinter::DevicePixel).width()));
}

int QtPrintSurface::paperLeft() const {
    // The paper's left edge relative to the printable area: a printable area starting 50 units in
    // gives -50.
    return -int(std::lround(printer_.pageRect(QPrinter::DevicePixel).left()));
}

int QtPrintSurface::copies() const {
    return printer_.supportsMultipleCopies() ? 1 : std::max(1, printer_.copyCount());
}

int QtPrintSurface::firstPage() const {
    // A page of 0 means no range was set, so the report runs from page 1 up to INT_MAX.
    return printer_.fromPage() > 0 ? printer_.fromPage() : 1;
}

int QtPrintSurface::lastPage() const {
    return printer_.toPage() > 0 ? printer_.toPage() : INT_MAX;
}

void QtPrintSurface::setFont(const QString &family, double pixelSize, bool bold, bool italic) {
    font_ = makeFont(family, pixelSize, bold, italic);
    painter_.setFont(font_); // measured at once
    const QFont font = font_;
    // The font is also recorded, so the replayed drawing switches to it at this point in the page.
    record([font](QPainter &p) { p.setFont(font); });
}

void QtPrintSurface::setColor(RgbColor color) {
    color_ = qcolor(color);
}

void QtPrintSurface::setPenWidth(int units) {
    penWidth_ = std::max(1, units);
}

int QtPrintSurface::textWidth(const QString &text) const {
    // Measured on the printer with the current font, so widths are in printer units.
    return QFontMetrics(font_, &printer_).horizontalAdvance(text);
}

int QtPrintSurface::textHeight() const {
    return QFontMetrics(font_, &printer_).height();
}

int QtPrintSurface::textAscent() const {
    return QFontMetrics(font_, &printer_).ascent();
}

void QtPrintSurface::drawText(const QString &text, int x, int baseline) {
    const QColor color = color_;
    // The colour is captured now, so a later setColor does not change text already recorded.
    record([=](QPainter &p) {
        p.setPen(color);
        p.drawText(QPoint(x, baseline), text);
    });
}

void QtPrintSurface::fillRect(int x, int y, int width, int height, RgbColor color) {
    const QColor c = qcolor(color);
    record([=](QPainter &p) { p.fillRect(QRect(x, y, width, height), c); });
}

void QtPrintSurface::frameRect(int x, int y, int width, int height, RgbColor color) {
    const QColor c = qcolor(color);
    const int pen = penWidth_;
    record([=](QPainter &p) {
        p.save();
        p.setPen(QPen(c, pen));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(x, y, width, height));
        p.restore();
    });
}

void QtPrintSurface::drawStyledBlock(const StyledText &text, double pixelSize, int x, int y, int width,
                                     int heightLimit) {
    // The document is built only when the page is replayed, through the captured this, so the
    // surface must live until flush.
    record([=, this](QPainter &p) {
        QTextDocument doc;
        doc.documentLayout()->setPaintDevice(&printer_);
        fillDocument(doc, text, pixelSize);
        doc.setTextWidth(width);
        p.save();
        p.translate(x, y);
        // The drawing is bounded by what is left above heightLimit: y of 700 and heightLimit of
        // 1000 allow 300.
        doc.drawContents(&p, QRectF(0, 0, width, std::max(0, heightLimit - y)));
        p.restore();
    });
}

void QtPrintSurface::record(std::function<void(QPainter &)> op) {
    page_.push_back(std::move(op));
}

void QtPrintSurface::flush() {
    for (const auto &op : page_)
        op(painter_);
    page_.clear();
}

void QtPrintSurface::newPage() {
    // The recorded page is drawn before the printer moves on. The next page then starts with the
    // current font, both on the painter and in its record.
    flush();
    printer_.newPage();
    painter_.setFont(font_);
    record([font = font_](QPainter &p) { p.setFont(font); });
}

void QtPrintSurface::clearPage() {
    // The discarded calls are never drawn; the page restarts with the current font.
    page_.clear();
    record([font = font_](QPainter &p) { p.setFont(font); });
}

void QtPrintSurface::finish() {
    flush();
}

QString QtPrintSurface::todayText() const {
    return QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
}

void QtPrintSurface::printCustomReport(const CustomReportPrint &job) {
    // The custom report's text area prints itself, with the report's header
    // and footer in areas of their own.
    ThPrintEditField area;
    // Print also draws the title and page number in this font.
    area.setFont(QFont(QStringLiteral("Arial"), 11));
    if (Qt::mightBeRichText(job.text))
        area.setHtml(job.text);
    else
        area.setPlainText(QString(job.text).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    QTextEdit header;
    QTextEdit footer;
    StyledTextQt::setStyledText(&header, job.header);
    StyledTextQt::setStyledText(&footer, job.footer);
    area.SetMargins(job.headerMargin, job.footerMargin);
    area.SetHeaderAndFooter(&header, &footer, job.title, job.showDate, job.showPageNumbers);
    // The header and footer areas are locals that outlive this call, since the area only keeps
    // pointers to them. Print draws straight onto the painter, outside the recorded page.
    area.Print(&painter_, &printer_);
}
