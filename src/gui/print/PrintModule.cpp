/*
 * Prints brackets on a QPrinter. One lazily made page setup printer is shared by every run, and
 * RunGuard lets only one run go at a time. The dialogs are reached through hooks that can be
 * swapped. A run shows page setup when the page is portrait, then the print dialog, and only then
 * asks which entries to print. printPages switches the printer to 72 dots per inch, builds the
 * grid once and a printer-bound font cache, then draws the grid and each page's texts, shrinking
 * or shortening those too wide for their slot.
 */
#include "gui/print/PrintModule.h"

#include <QApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPainterPath>
#include <QPrintDialog>
#include <QPrinter>

#include <memory>

#include "core/model/EntryClass.h"
#include "core/platform/BackgroundTask.h"
#include "core/pool/EntryTargets.h"
#include "core/pool/PoolDocument.h"
#include "core/print/BracketPrintLayout.h"
#include "core/print/BracketPrintPage.h"

namespace PrintModule {

namespace {

using BracketPrintLayout::GridShape;
using BracketPrintLayout::PrintFont;
using BracketPrintLayout::PrintText;

// Shared by every caller. pageSetup stays null until PageSetup or ResetPageSetup makes it.
// printCancelled holds the outcome of the last page setup dialog. running is set and cleared only
// by RunGuard.
struct State {
    std::unique_ptr<QPrinter> pageSetup;
    bool printCancelled = false;
    bool running = false;
};

State &state() {
    static State s;
    return s;
}

bool defaultPageSetupDialog(QPrinter &printer, QWidget *parent) {
    QPageSetupDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

bool defaultPrintDialog(QPrinter &printer, QWidget *parent) {
    QPrintDialog dialog(&printer, parent);
    // No page range: a bracket run prints the pages its kind lists, not a range picked in the
    // dialog.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    return dialog.exec() == QDialog::Accepted;
}

bool defaultReportPrintDialog(QPrinter &printer, QWidget *parent) {
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

// The grid, built once per run as vector shapes and drawn on every page.
class Grid {
public:
    Grid() {
        for (const GridShape &shape : BracketPrintLayout::gridShapes()) {
            // QRectF reads x2 and y2 as width and height, so for boxes they act as sizes; a Line
            // uses them as its far endpoint.
            const QRectF box(shape.x1, shape.y1, shape.x2, shape.y2);
            switch (shape.kind) {
            case GridShape::Kind::GreyBox:
                // Lines gathered so far become a step before this box, so the drawing order of the
                // shape list is kept: the box paints over earlier lines, and later lines over the
                // box.
                flushLines();
                steps_.append({Step::Grey, box, QPainterPath()});
                break;
            case GridShape::Kind::FramedBox: {
                flushLines();
                QPainterPath frame;
                // The 1-point pen is centred on the path, so insetting by half a point keeps the
                // stroke inside the box: a box from 0 to 100 is stroked from 0 to 100, not from
                // -0.5 to 100.5.
                frame.addRect(box.adjusted(0.5, 0.5, -0.5, -0.5));
                steps_.append({Step::White, box, QPainterPath()});
                steps_.append({Step::Lines, QRectF(), frame});
                break;
            }
            case GridShape::Kind::Line:
                lines_.moveTo(shape.x1, shape.y1);
                lines_.lineTo(shape.x2, shape.y2);
                break;
            }
        }
        flushLines();
    }

    void draw(QPainter &p, QPointF at) const {
        p.save();
        p.translate(at);
        QPen pen(Qt::black);
        pen.setWidthF(1.0);
        pen.setCapStyle(Qt::FlatCap);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        for (const Step &step : steps_) {
            switch (step.kind) {
            case Step::Grey:
                p.fillRect(step.box, QColor(229, 229, 229));
                break;
            case Step::White:
                p.fillRect(step.box, Qt::white);
                break;
            case Step::Lines:
                p.drawPath(step.path);
                break;
            }
        }
        p.restore();
    }

private:
    struct Step {
        enum Kind { Grey, White, Lines } kind;
        QRectF box;
        QPainterPath path;
    };
    // Lines are drawn in runs, in their place in the drawing order.
    void flushLines() {
        if (lines_.isEmpty())
            return;
        steps_.append({Step::Lines, QRectF(), lines_});
        lines_ = QPainterPath();
    }

    QList<Step> steps_;
    QPainterPath lines_;
};

// Fonts and their measures on the printer, made once per run.
class FontCache {
public:
    explicit FontCache(QPaintDevice *device) : device_(device) {}

    struct Entry {
        QFont font;
        QFontMetricsF metrics;
    };

    const Entry &get(const PrintFont &f) {
        // The key joins family, size, bold and italic, with bold and italic each 0 or 1 side by
        // side; for example, bold Arial at 12 gives Arial|12|10.
        const QString key = f.family + u'|' + QString::number(f.pointSize) + u'|' + QString::number(f.bold) +
                            QString::number(f.italic);
        auto it = cache_.find(key);
        if (it == cache_.end()) {
            QFont font = f.family.isEmpty() ? QApplication::font() : QFont(f.family);
            font.setPointSize(f.pointSize);
            font.setBold(f.bold);
            font.setItalic(f.italic);
            font.setHintingPreference(QFont::PreferNoHinting);
            // Entries sit behind shared_ptr so an Entry handed out by get keeps its address when
            // later inserts make the hash grow.
            it = cache_.insert(key, std::make_shared<Entry>(Entry{font, QFontMetricsF(font, device_)}));
        }
        return **it;
    }

private:
    QPaintDevice *device_;
    QHash<QString, std::shared_ptr<Entry>> cache_;
};

void drawTexts(QPainter &painter, FontCache &fonts, const QList<PrintText> &texts) {
    painter.setPen(Qt::black);
    for (const PrintText &text : texts) {
        if (text.text.isEmpty())
            continue;
        // A text wider than its slot gets a smaller font, and only at the
        // smallest one is it shortened.
        PrintFont font = text.font;
        const FontCache::Entry *f = &fonts.get(font);
        QString shown = text.text;
        double width = f->metrics.horizontalAdvance(shown);
        // Worked case: a text 110 points wide at 12 points in a 100-point slot is measured again
        // at 11, then 10, and so on, until it fits or reaches kSmallestPointSize. A maxWidth of 0
        // or less means no limit.
        while (text.maxWidth > 0 && width > text.maxWidth &&
               font.pointSize > BracketPrintLayout::kSmallestPointSize) {
            --font.pointSize;
            f = &fonts.get(font);
            width = f->metrics.horizontalAdvance(shown);
        }
        if (text.maxWidth > 0 && width > text.maxWidth) {
            // Only if the smallest size still overflows is the end cut to an ellipsis; the width
            // is then measured again so placement follows what is shown.
            shown = f->metrics.elidedText(shown, Qt::ElideRight, text.maxWidth);
            width = f->metrics.horizontalAdvance(shown);
        }
        painter.setFont(f->font);
        painter.drawText(QPointF(BracketPrintLayout::leftEdge(text, width), text.baseline), shown);
    }
}

class RunGuard {
public:
    // The first guard of a run takes the flag; a guard made while a run is going finds it set and
    // takes nothing.
    RunGuard() : taken_(!state().running) { state().running = true; }
    ~RunGuard() {
        // Only the guard that took the flag clears it, so a refused run cannot end the one in
        // progress.
        if (taken_)
            state().running = false;
    }
    bool taken() const { return taken_; }

private:
    bool taken_;
};

} // namespace

Hooks &hooks() {
    static Hooks h{&defaultPageSetupDialog, &defaultPrintDialog, &defaultReportPrintDialog};
    return h;
}

QPrinter &PageSetup() {
    if (!state().pageSetup)
        ResetPageSetup();
    return *state().pageSetup;
}

void ResetPageSetup() {
    // The previous printer is destroyed, so a reference taken from PageSetup before this call must
    // not be used afterwards.
    state().pageSetup = std::make_unique<QPrinter>(QPrinter::HighResolution);
}

bool printCancelled() {
    return state().printCancelled;
}

void CallPageSetup() {
    state().printCancelled = !hooks().pageSetupDialog(PageSetup(), nullptr);
}

bool printPages(QPrinter &printer, const PoolDocument &doc, const QList<int> &pages) {
    const BracketPrintPage::Pool pool = BracketPrintPage::Pool::fromDocument(doc);
    // At 72 dots per inch one device unit is one layout point. This changes the printer passed in,
    // which may be the shared page setup.
    printer.setResolution(72);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const Grid grid;
    FontCache fonts(&printer);
    bool first = true;
    for (int index : pages) {
        // Every page but the first starts with newPage, since begin already opened the first.
        if (!first)
            printer.newPage();
        first = false;
        grid.draw(painter, QPointF(BracketPrintLayout::kGridLeft, BracketPrintLayout::kGridTop));
        const EntryClass *entry =
            index >= 0 && index < doc.entries().size() ? &doc.entries().at(index) : nullptr;
        drawTexts(painter, fonts, BracketPrintPage::pageTexts(pool, entry));
        BackgroundTask::yield();
    }
    return painter.end();
}

namespace {

// The run: the dialogs, then the pages; selected gives the selected entries
// once the dialogs are answered.
Result printBracket(int kind, const PoolDocument &doc, const std::function<QList<int>()> &selected,
                    QWidget *parent) {
    RunGuard guard;
    if (!guard.taken())
        return Result::Busy;
    QPrinter &printer = PageSetup();
    state().printCancelled = false;
    const QRectF printable = printer.pageLayout().paintRect(QPageLayout::Point);
    // A page narrower than it is tall gets the page setup dialog first; a square page counts as
    // landscape and goes straight on.
    if (printable.width() < printable.height()) {
        CallPageSetup();
        if (state().printCancelled)
            return Result::Cancelled;
    }
    if (!hooks().printDialog(printer, parent))
        return Result::Cancelled;
    // selected is called only here, after both dialogs, so it reads the entries as the pool stands
    // now.
    const QList<int> pages = BracketPrintPage::pagesOfKind(kind, int(doc.entries().size()), selected());
    if (pages.isEmpty())
        return Result::Cancelled;
    return printPages(printer, doc, pages) ? Result::Printed : Result::Failed;
}

} // namespace

Result PrintBracket(int kind, const PoolDocument &doc, const QList<int> &selectedEntries, QWidget *parent) {
    return printBracket(
        kind, doc, [&selectedEntries] { return selectedEntries; }, parent);
}

Result PrintChosenBrackets(int kind, const PoolDocument &doc, const EntryTargets &chosen, QWidget *parent) {
    return printBracket(
        kind, doc,
        [&doc, &chosen, kind] {
            // Only the kind of the selected entries (2) prints them: the
            // others look for none, and tell of none skipped.
            return kind == 2 ? chosen.find(doc, doc.prompter()).indexes : QList<int>();
        },
        parent);
}

} // namespace PrintModule
