/*
 * Prints a text area as a paged report. The body and footer documents are cloned and laid out on
 * the printer, so the areas on screen are never changed. layoutFrame works out once per print, in
 * printer units, where the header line, title and date lines, page number and body go. Print then
 * slices the body copy into pages of the body's height. For each page that PrintPageRange lets
 * through, drawFurniture draws the header, titles, page number and footer before the body slice is
 * painted. SetMargins and SetHeaderAndFooter supply the margins, areas and title that layoutFrame
 * reads.
 */
#include "gui/print/ThPrintEditField.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPrinter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <cmath>
#include <memory>

#include "core/platform/BackgroundTask.h"
#include "core/print/PrintPageRange.h"

struct ThPrintEditField::PageFrame {
    double k = 1;     // printer units per point
    double width = 0; // printable area
    double height = 0;
    double lineHeight = 0; // of the area's font on the printer
    // Header line.
    QString headerText;
    QFont headerFont;
    QColor headerColor;
    double headerBaseline = 0;
    // Title lines and their baselines.
    QStringList titleLines;
    QList<double> titleBaselines;
    double pageNumberBaseline = -1; // none when negative
    double bodyTop = 0;
    double bodyHeight = 0;
};

namespace {

// The style of an area's first character.
QTextCharFormat firstCharFormat(const QTextEdit *area) {
    QTextCursor cursor(area->document());
    // characterCount includes the closing paragraph separator, so a count above 1 means there is a
    // character. A cursor reports the format of the character before it, so position 1 gives the
    // first character's format.
    if (area->document()->characterCount() > 1)
        cursor.setPosition(1);
    return cursor.charFormat();
}

// The first character's size in whole points (the area's size when unset).
int firstCharSize(const QTextEdit *area) {
    const double size = firstCharFormat(area).fontPointSize();
    // Cut to whole points: 10.5 becomes 10. An unset size reads as 0 and falls back to the area's
    // font size.
    return int(size > 0 ? size : area->font().pointSizeF());
}

// The copy of a document laid out on the printer.
std::unique_ptr<QTextDocument> printCopy(const QTextDocument *source, const QFont &font, QPrinter &ps,
                                         double width) {
    std::unique_ptr<QTextDocument> copy(source->clone());
    copy->setDefaultFont(font);
    // With no document margin the text starts at the top-left of each slice, which the slice
    // arithmetic in Print relies on.
    copy->setDocumentMargin(0);
    // With the printer as paint device, line heights and wrapping come out in printer units.
    copy->documentLayout()->setPaintDevice(&ps);
    copy->setTextWidth(width);
    return copy;
}

// The tallest line of a laid-out document.
double tallestLine(QTextDocument &doc) {
    double tallest = 0;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        for (int i = 0; layout && i < layout->lineCount(); ++i)
            tallest = std::max(tallest, layout->lineAt(i).height());
    }
    return tallest;
}

} // namespace

ThPrintEditField::ThPrintEditField(QWidget *parent) : QTextEdit(parent) {
    setObjectName(QStringLiteral("ThPrintEditField"));
    setAcceptRichText(false);
}

std::function<QDate()> &ThPrintEditField::today() {
    static std::function<QDate()> clock = [] { return QDate::currentDate(); };
    return clock;
}

void ThPrintEditField::SetMargins(double headerInches, double footerInches) {
    // For example, 0.5 inch gives 36 points, and 0.33 inch gives 24 (23.76 rounded).
    HdrMargin = int(std::lround(headerInches * 72));
    FtrMargin = int(std::lround(footerInches * 72));
}

void ThPrintEditField::SetHeaderAndFooter(QTextEdit *header, QTextEdit *footer, const QString &title,
                                          bool showDate, bool showPageNumbers) {
    Header = header;
    Footer = footer;
    ReportTitle = title;
    DisplayDateOnReport = showDate;
    DisplayPageNumbers = showPageNumbers;
}

ThPrintEditField::PageFrame ThPrintEditField::layoutFrame(QPrinter &ps, double k) const {
    PageFrame f;
    f.k = k;
    const QRectF printable = ps.pageRect(QPrinter::DevicePixel);
    f.width = printable.width();
    f.height = printable.height();
    f.lineHeight = QFontMetricsF(font(), &ps).height();

    double y = 0;
    if (Header) {
        const QTextCharFormat format = firstCharFormat(Header);
        QFont headerFont = Header->font();
        const QStringList families = format.fontFamilies().toStringList();
        // An empty family list, or a blank first family, keeps the area's own family.
        if (!families.isEmpty() && !families.first().isEmpty())
            headerFont.setFamilies(families);
        headerFont.setPointSize(firstCharSize(Header));
        // Bold as its first character is; italic and underline are not used.
        headerFont.setBold(format.fontWeight() >= QFont::Bold);
        headerFont.setItalic(false);
        headerFont.setUnderline(false);
        f.headerFont = headerFont;
        f.headerColor = format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color()
                                                                         : QColor(Qt::black);
        f.headerText = Header->toPlainText();
        f.headerText.replace(QChar::ParagraphSeparator, u' ');
        f.headerText.replace(u'\n', u' ');
        // The header's baseline lies one header-font line height below the top. The title then
        // starts at the header margin, which replaces y rather than adding to it.
        f.headerBaseline = y + QFontMetricsF(headerFont, &ps).height();
        y = std::round(HdrMargin * k);
    }
    if (!ReportTitle.isEmpty()) {
        QString title = ReportTitle;
        if (DisplayDateOnReport)
            title += QChar(13) + QStringLiteral("(as of ") +
                     QLocale().toString(today()(), QStringLiteral("MMM d, yyyy")) + u')';
        // CRLF, LF and CR all end a line: each becomes a single CR, so split gives one title line
        // per line, empty ones included.
        title.replace(QLatin1String("\r\n"), QStringLiteral("\r"));
        title.replace(u'\n', u'\r');
        f.titleLines = title.split(u'\r');
        for (int i = 0; i < f.titleLines.size(); ++i) {
            // Worked case, with line height 20, header margin 36 and k of 1: two title lines land
            // at 58 and 80. y then steps back to 60, a page number line puts its baseline at 80,
            // and two more line heights give a body top of 120.
            y += std::round(1.1 * f.lineHeight);
            f.titleBaselines << y;
            BackgroundTask::yield();
        }
        y -= f.lineHeight;
    }
    if (DisplayPageNumbers) {
        y += f.lineHeight;
        f.pageNumberBaseline = y;
    }
    if (!ReportTitle.isEmpty() || DisplayPageNumbers)
        y += 2 * f.lineHeight;
    f.bodyTop = y;
    // The footer margin is kept clear at the bottom. A bodyHeight below the tallest line makes
    // Print leave the text out.
    f.bodyHeight = f.height - y - std::round(FtrMargin * k);
    return f;
}

void ThPrintEditField::drawFurniture(QPainter &g, QPrinter &ps, const PageFrame &f, int pageNumber) const {
    if (!f.headerText.isEmpty()) {
        g.setFont(f.headerFont);
        g.setPen(f.headerColor);
        const double w = QFontMetricsF(f.headerFont, &ps).horizontalAdvance(f.headerText);
        g.drawText(QPointF((f.width - w) / 2, f.headerBaseline), f.headerText);
    }
    g.setFont(font());
    g.setPen(Qt::black);
    const QFontMetricsF metrics(font(), &ps);
    for (int i = 0; i < f.titleLines.size(); ++i) {
        const double w = metrics.horizontalAdvance(f.titleLines.at(i));
        // Each title line is centred by itself, so lines of different lengths share one centre.
        g.drawText(QPointF(std::trunc((f.width - w) / 2), f.titleBaselines.at(i)), f.titleLines.at(i));
    }
    if (f.pageNumberBaseline >= 0) {
        const QString label = QStringLiteral("Page ") + QString::number(pageNumber);
        // Flush right: the label's right edge meets the printable width.
        g.drawText(QPointF(f.width - metrics.horizontalAdvance(label), f.pageNumberBaseline), label);
    }
    drawFooter(g, ps, f.k, f.width, f.height);
}

void ThPrintEditField::drawFooter(QPainter &g, QPrinter &ps, double k, double width, double height) const {
    if (!Footer || Footer->document()->isEmpty())
        return;
    // The footer starts the footer margin above the bottom of the printable area: height 1000 and
    // a 36-point margin at k of 1 put it at 964.
    const double top = std::round(height - FtrMargin * k);
    std::unique_ptr<QTextDocument> footer = printCopy(Footer->document(), Footer->font(), ps, width);
    // The footer prints at one size: that of its first character.
    QTextCursor all(footer.get());
    all.select(QTextCursor::Document);
    QTextCharFormat size;
    size.setFontPointSize(firstCharSize(Footer));
    // Merging a format that holds only a size keeps each run's family, weight and colour while
    // forcing that one size.
    all.mergeCharFormat(size);
    g.save();
    g.translate(0, top);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(0, 0, width, height);
    // Text with no colour of its own prints black, whatever the widget's palette.
    context.palette.setColor(QPalette::Text, Qt::black);
    g.setClipRect(context.clip);
    footer->documentLayout()->draw(&g, context);
    g.restore();
}

bool ThPrintEditField::Print(QPainter *g, QPrinter *ps) {
    if (!g || !ps)
        return true;
    // Printer units per point: 600 dpi gives about 8.33.
    const double k = ps->resolution() / 72.0;
    const PageFrame frame = layoutFrame(*ps, k);

    std::unique_ptr<QTextDocument> body = printCopy(document(), font(), *ps, frame.width);
    const bool emptyBody = document()->isEmpty();
    // An empty body always has room; otherwise the body area must hold the tallest laid-out line,
    // or no page could hold it.
    const bool roomForText = emptyBody || frame.bodyHeight >= tallestLine(*body);
    int pageCount = 1;
    if (roomForText && !emptyBody) {
        // Giving the copy a page size makes its layout paginate at the body height, so pageCount
        // counts body slices.
        body->setPageSize(QSizeF(frame.width, frame.bodyHeight));
        pageCount = body->pageCount();
    }

    // When the printer makes the copies itself, the pages are sent once; otherwise they are drawn
    // copyCount times, at least once.
    const int copies = ps->supportsMultipleCopies() ? 1 : std::max(1, ps->copyCount());
    // Shared across copies, so newPage comes before every page but the very first, including the
    // first page of each later copy.
    bool pageInUse = false;
    for (int copy = 0; copy < copies; ++copy) {
        for (int page = 1;; ++page) {
            const PrintPageRange::Decision d = PrintPageRange::afterPage(
                page, roomForText && page < pageCount, roomForText, ps->fromPage(), ps->toPage());
            if (d.print) {
                if (pageInUse)
                    ps->newPage();
                pageInUse = true;
                drawFurniture(*g, *ps, frame, page);
                if (roomForText && !emptyBody) {
                    // For example, page 3 with a body height of 500 shows document y 1000 to 1500,
                    // and the translation puts document y 1000 at bodyTop.
                    const double sliceTop = (page - 1) * frame.bodyHeight;
                    g->save();
                    g->translate(0, frame.bodyTop - sliceTop);
                    QAbstractTextDocumentLayout::PaintContext context;
                    // Lines that begin or end on the slice's edges belong to the next and the
                    // previous page: keep them out of this one, also out of its text.
                    context.clip = QRectF(0, sliceTop + 0.5, frame.width, frame.bodyHeight - 1);
                    context.palette.setColor(QPalette::Text, Qt::black);
                    // The painter clip is the whole slice, so the body never spills onto the
                    // furniture.
                    g->setClipRect(QRectF(0, sliceTop, frame.width, frame.bodyHeight));
                    body->documentLayout()->draw(g, context);
                    g->restore();
                }
            }
            BackgroundTask::yield();
            if (d.stop)
                break;
        }
        BackgroundTask::yield();
    }
    return roomForText;
}
