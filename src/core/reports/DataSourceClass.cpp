#include "core/reports/DataSourceClass.h"

#include <QRegularExpression>
#include <QtMath>

#include <algorithm>

#include "core/controls/ListboxSortRules.h"
#include "core/platform/BackgroundTask.h"
#include "core/reports/PrintSurface.h"
#include "core/reports/ReportClass.h"
#include "core/store/Globals.h"

namespace {
const QString kLoadReportError = QStringLiteral("ERROR: Problem Loading Report.");
const QString kLoadDataSourceError =
    QStringLiteral("Problem occured in LoadDataSource. Please report this error.");

int whole(double value) {
    return int(std::lround(value));
}

// The smallest size the print font shrinks to so that every value fits
// (points), and how far a heading may shrink below the print font.
constexpr double kSmallestPrintSize = 6;
constexpr double kSmallestHeadingShare = 0.6;

// A figure: a number ("12", "-3.5", "100.0%", "$1,250.00", a movement
// "[+3]") or the marks that stand in a figure's place ("--", "n/c"). A figure
// is never cut short.
bool readsAsFigure(const QString &text) {
    static const QRegularExpression figure(
        QRegularExpression::anchoredPattern(QStringLiteral("\\[?[-+(]?\\$?[0-9][0-9,.]*%?\\)?\\]?|-+|n/c")),
        QRegularExpression::CaseInsensitiveOption);
    return figure.match(text.trimmed()).hasMatch();
}

void setError(QString *error, const QString &text) {
    if (error)
        *error = text;
}
} // namespace

DataSourceClass::DataSourceClass(const ReportClass &report) {
    LoadReport(report);
}

bool DataSourceClass::AddContent(const ReportRows &rows, QString *error) {
    dataRecord_ = rows;
    return LoadDataSource(error);
}

bool DataSourceClass::SetColumnCount(int count) {
    for (ReportRow &row : grid_)
        row.resize(count);
    return true;
}

bool DataSourceClass::LoadReport(const ReportClass &report, QString *error) {
    const qsizetype n = report.fields.size();
    for (const FieldClass &field : report.fields) {
        if (field.order < 0 || field.order >= n) {
            setError(error, kLoadReportError);
            return false;
        }
    }
    DSReportIndex = report.index;
    Heading = QStringList(n);
    ColumnAlignment = QList<qint32>(n, 0);
    ColOrder = QList<qint32>(n, 0);
    ColType = QList<qint32>(n, 0);
    DsCol = QList<qint32>(n, 0);
    QStringList widths(n);
    SetColumnCount(int(n));
    for (qsizetype i = 0; i < n; ++i) {
        const FieldClass &f = report.fields.at(i);
        const int c = f.order;
        ColOrder[i] = c;
        Heading[c] = f.webName;
        ColumnAlignment[c] = f.align;
        DsCol[i] = f.sourceCol;
        ColType[c] = f.columnType;
        widths[c] = f.show ? f.width : QStringLiteral("0");
        BackgroundTask::yield();
    }
    ColumnWidths = widths.join(QLatin1Char(','));
    return true;
}

bool DataSourceClass::LoadDataSource(QString *error) {
    const int columns = ColumnCount();
    grid_ = QList<ReportRow>(dataRecord_.size(), ReportRow(columns));
    for (qsizetype i = 0; i < dataRecord_.size(); ++i) {
        const ReportRow &raw = dataRecord_.at(i);
        const qsizetype m = std::min(raw.size(), DsCol.size());
        ReportRow &row = grid_[i];
        for (qsizetype j = 0; j < m; ++j) {
            const qint32 t = DsCol.at(j);
            const qint32 c = ColOrder.at(j);
            if (t < 0 || t >= raw.size() || c < 0 || c >= columns) {
                setError(error, kLoadDataSourceError);
                return false;
            }
            row[c] = raw.at(t);
        }
        BackgroundTask::yield();
    }
    return true;
}

bool DataSourceClass::TotalsRow(int row) const {
    if (row < 0 || row >= ListCount() || ColumnCount() == 0)
        return false;
    const QLatin1String marker(ListboxSortRules::kTotalsMarker);
    const ReportRow &r = grid_.at(row);
    if (r.at(0).text.compare(marker, Qt::CaseInsensitive) == 0)
        return true;
    return r.size() > 1 && r.at(1).text.compare(marker, Qt::CaseInsensitive) == 0;
}

void DataSourceClass::SortRows(int column, int direction) {
    if (column < 0 || column >= ColumnCount() || grid_.size() < 2)
        return;
    QList<QStringList> texts;
    texts.reserve(grid_.size());
    for (const ReportRow &row : grid_) {
        QStringList cells;
        cells.reserve(row.size());
        for (const ReportCell &cell : row)
            cells.append(cell.text);
        texts.append(cells);
    }
    ListboxSortRules::SortSettings settings;
    settings.family = ListboxSortRules::Family::Report;
    settings.colType = ColType;
    settings.tieBreaker = QList<int>(ColType.size(), 0);
    const QList<int> order = ListboxSortRules::sortedOrder(texts, column, direction >= 0, settings);
    QList<ReportRow> sorted;
    sorted.reserve(grid_.size());
    for (const int i : order)
        sorted.append(std::move(grid_[i]));
    grid_ = std::move(sorted);
}

// ---------------------------------------------------------------- printing settings

RgbColor DataSourceClass::ColorFromHex(const QString &value, const QString &fallback) {
    const QString s = value.contains(QLatin1Char('#')) ? value : fallback;
    const QString digits = s.mid(1);
    auto component = [](const QString &part) {
        bool ok = false;
        const int v = part.toInt(&ok, 16);
        return ok ? std::clamp(v, 0, 255) : 0;
    };
    return RgbColor{component(digits.left(2)), component(digits.mid(2, 2)), component(digits.right(2))};
}

void DataSourceClass::SetMargins(double header, double footer, double left, double right) {
    HdrMargin = float(whole(header * 72));
    FtrMargin = float(whole(footer * 72));
    LeftMargin = float(whole(left * 72));
    RightMargin = float(whole(right * 72));
}

void DataSourceClass::SetHeaderAndFooter(const QString &title, bool showDate, bool showPageNumbers,
                                         const StyledText &header, const StyledText &footer) {
    ReportTitle = title;
    DisplayDateOnReport = showDate;
    DisplayPageNumbers = showPageNumbers;
    Header = header;
    Footer = footer;
}

QString DataSourceClass::headerTooLargeMessage() {
    return QStringLiteral(
        "The Header and/or Footer is too large to print any content from the report. You will need to "
        "change this or the Page Setup setting in order to print correctly.");
}

QList<qint32> DataSourceClass::printColumnWidths(const QString &columnWidths, int tableWidth, double scale) {
    const QStringList entries = columnWidths.split(QLatin1Char(','));
    QList<qint32> widths;
    widths.reserve(entries.size());
    qint64 fixed = 0;
    qint64 shares = 0;
    bool relative = false;
    for (const QString &entry : entries) {
        const QString t = entry.trimmed();
        if (entry.contains(QLatin1Char('*')) || t.isEmpty()) {
            widths.append(-1);
            relative = true;
            const QString rest = QString(entry).remove(QLatin1Char('*')).trimmed();
            shares += rest.isEmpty() ? 1 : whole(Globals::Val(rest));
        } else if (!entry.contains(QLatin1Char('%'))) {
            widths.append(t == QLatin1String("0") ? 0 : whole(Globals::Val(t) * scale));
        } else {
            const int p = whole(Globals::Val(QString(entry).remove(QLatin1Char('%')).trimmed()));
            widths.append(whole(p / 100.0 * tableWidth));
        }
        if (widths.last() >= 0)
            fixed += widths.last();
        BackgroundTask::yield();
    }
    if (relative) {
        // Shares adding up to nothing leave the relative columns without room.
        const qint64 share = shares > 0 ? whole(double(tableWidth - fixed) / double(shares)) : 0;
        for (qsizetype i = 0; i < widths.size(); ++i) {
            if (widths.at(i) != -1)
                continue;
            const QString rest = QString(entries.at(i)).remove(QLatin1Char('*')).trimmed();
            widths[i] = qint32(share * std::max(whole(Globals::Val(rest)), 1));
        }
    }
    return widths;
}

// ---------------------------------------------------------------- printing

DataSourceClass::PrintOutcome DataSourceClass::Print(PrintSurface &surface, int startY) {
    PrintOutcome outcome;
    VPosition = startY;
    const int copies = std::max(1, surface.copies());
    for (int copy = 1; copy <= copies; ++copy) {
        if (copy > 1) {
            // Each further copy starts on a sheet of its own.
            surface.newPage();
            VPosition = 0;
        }
        PrintOneCopy(surface, outcome);
        BackgroundTask::yield();
    }
    return outcome;
}

void DataSourceClass::PrintOneCopy(PrintSurface &g, PrintOutcome &outcome) {
    BeginPrinting(g);
    CurrentPageNumber = 1;
    const int first = g.firstPage();
    const int last = g.lastPage();
    while (PrintOnePage(g, outcome)) {
        if (first <= CurrentPageNumber && CurrentPageNumber < last)
            g.newPage();
        else if (CurrentPageNumber >= last)
            break;
        else
            g.clearPage();
        CurrentRow += RowsPerPage;
        ++CurrentPageNumber;
        VPosition = 0;
        BackgroundTask::yield();
    }
}

void DataSourceClass::BeginPrinting(PrintSurface &g) {
    colWidths_.clear();
    PrintScaleFactor = g.horizontalResolution() / 72.0;
    const double scale = PrintScaleFactor;
    printTextSize_ = TextSize;
    g.setFont(TextFont, printTextSize_ * scale, false, false);
    g.setPenWidth(std::max(1, whole(LineWidth * scale)));
    CurrentRow = 0;
    PrintCellPad = whole(CellPadding * scale);
    scaledLeftMargin_ = LeftMargin * scale;
    const double scaledRight = RightMargin * scale;
    PrintPageWidth = whole(g.paperWidth() - (scaledLeftMargin_ + scaledRight));
    if (g.printableWidth() < PrintPageWidth)
        PrintPageWidth = g.printableWidth();

    const double v = Globals::Val(TableWidthStr);
    int tableWidth;
    if (v == 0)
        tableWidth = PrintPageWidth;
    else if (!TableWidthStr.contains(QLatin1Char('%')))
        tableWidth = std::min(whole(v * scale), int(PrintPageWidth));
    else
        tableWidth = whole(PrintPageWidth * v / 100.0);
    colWidths_ = printColumnWidths(ColumnWidths, tableWidth, scale);
    FitColumns(g, tableWidth);
    int widths = 0;
    for (int c = 0; c < colWidths_.size() && c < ColumnCount(); ++c)
        widths += std::max(0, colWidths_.at(c));
    tableWidth = std::max(tableWidth, widths);
    xTableStartPosition = whole(SetTableAlignment(TableAlignment, PrintPageWidth, tableWidth) +
                                scaledLeftMargin_ - (g.paperWidth() - g.printableWidth()) / 2.0);
}

QString DataSourceClass::PrintedText(int row, int column) const {
    // A line break inside a cell prints as a blank.
    QString text = grid_.at(row).at(column).text;
    text.replace(QChar(31), QLatin1Char(' '));
    return text;
}

DataSourceClass::ColumnRoom DataSourceClass::MeasureColumns(PrintSurface &g) {
    // Beside its text a value needs the cell's padding and the margin that
    // TruncateString keeps; italic text is allowed a little more.
    const int margin = 2 * PrintCellPad + 5;
    g.setFont(TextFont, printTextSize_ * PrintScaleFactor, false, false);
    const int ellipsis = g.textWidth(QStringLiteral("..."));
    ColumnRoom room;
    room.whole = QList<int>(colWidths_.size(), 0);
    room.keep = QList<int>(colWidths_.size(), 0);
    for (int c = 0; c < colWidths_.size() && c < ColumnCount(); ++c) {
        if (colWidths_.at(c) <= 0)
            continue;
        int widest = whole(g.textWidth(Heading.at(c)) * kSmallestHeadingShare);
        int widestFigure = 0;
        bool text = false;
        for (int r = 0; r < ListCount(); ++r) {
            const QString value = PrintedText(r, c);
            int w = g.textWidth(value);
            if (grid_.at(r).at(c).italic)
                w = whole(w * 1.1);
            widest = std::max(widest, w);
            if (readsAsFigure(value))
                widestFigure = std::max(widestFigure, w);
            else if (!value.trimmed().isEmpty())
                text = true;
        }
        room.whole[c] = widest + margin;
        room.keep[c] = std::min(room.whole[c], std::max(widestFigure, text ? ellipsis : 0) + margin);
        BackgroundTask::yield();
    }
    return room;
}

// Widths that show every value whole. A column narrower than its widest value
// takes room from the columns wider than theirs; when the table has not room
// enough for all, the print font shrinks (to kSmallestPrintSize at the least).
// A table whose values all fit is printed as its widths say.
//
// When not even the smallest font holds every value, text is cut and figures
// never are: the font shrinks only as far as the figures and the text, each
// text column within its own width, need; each column keeps its figures whole,
// and the room left goes to the text, the narrowest columns whole first, so
// that only the longest texts are cut.
void DataSourceClass::FitColumns(PrintSurface &g, int tableWidth) {
    const auto visible = [this](int c) { return c < ColumnCount() && colWidths_.at(c) > 0; };
    const auto sumOf = [&](const QList<int> &widths) {
        int sum = 0;
        for (int c = 0; c < widths.size(); ++c)
            sum += visible(c) ? widths.at(c) : 0;
        return sum;
    };
    const auto shrink = [this](double limit, double total) {
        printTextSize_ =
            std::max(kSmallestPrintSize, std::min(printTextSize_ - 0.5, printTextSize_ * limit / total));
    };
    ColumnRoom room = MeasureColumns(g);
    bool fits = true;
    for (int c = 0; c < colWidths_.size(); ++c)
        fits = fits && (!visible(c) || room.whole.at(c) <= colWidths_.at(c));
    if (fits)
        return;
    const QList<qint32> own = colWidths_;
    const int limit = std::max(tableWidth, sumOf(colWidths_));
    int total = sumOf(room.whole);
    while (total > limit && printTextSize_ > kSmallestPrintSize) {
        shrink(limit, total);
        room = MeasureColumns(g);
        total = sumOf(room.whole);
    }
    if (total <= limit) {
        // Every column gets what it needs; what it had beyond that shrinks
        // evenly to the room left.
        QList<int> surplus(colWidths_.size(), 0);
        for (int c = 0; c < colWidths_.size(); ++c)
            surplus[c] = visible(c) ? std::max(0, colWidths_.at(c) - room.whole.at(c)) : 0;
        const int surplusTotal = sumOf(surplus);
        const double share = surplusTotal > 0 ? std::min(1.0, double(limit - total) / surplusTotal) : 0;
        for (int c = 0; c < colWidths_.size(); ++c)
            if (visible(c))
                colWidths_[c] = room.whole.at(c) + int(surplus.at(c) * share);
        return;
    }

    // Text has to be cut. The font: the largest in which the figures and the
    // text within each text column's own width fit.
    const auto wanted = [&](const ColumnRoom &r) {
        QList<int> want(colWidths_.size(), 0);
        for (int c = 0; c < colWidths_.size(); ++c)
            want[c] = std::max(r.keep.at(c), std::min(r.whole.at(c), int(own.at(c))));
        return want;
    };
    printTextSize_ = TextSize;
    room = MeasureColumns(g);
    total = sumOf(wanted(room));
    while (total > limit && printTextSize_ > kSmallestPrintSize) {
        shrink(limit, total);
        room = MeasureColumns(g);
        total = sumOf(wanted(room));
    }
    // Each column between what keeps its figures whole and what shows all of
    // it: the widest level that the room allows.
    const auto widthAt = [&](int c, int level) {
        return std::clamp(level, room.keep.at(c), room.whole.at(c));
    };
    const auto sumAt = [&](int level) {
        int sum = 0;
        for (int c = 0; c < colWidths_.size(); ++c)
            sum += visible(c) ? widthAt(c, level) : 0;
        return sum;
    };
    int low = 0;
    int high = limit;
    while (low < high) {
        const int mid = low + (high - low + 1) / 2;
        if (sumAt(mid) <= limit)
            low = mid;
        else
            high = mid - 1;
    }
    for (int c = 0; c < colWidths_.size(); ++c)
        if (visible(c))
            colWidths_[c] = widthAt(c, low);
}

int DataSourceClass::SetTableAlignment(int code, int printWidth, int tableWidth) {
    switch (code) {
    case 2:
        return printWidth - tableWidth;
    case 3:
        return whole(printWidth / 2.0 - tableWidth / 2.0);
    default:
        return 1;
    }
}

int DataSourceClass::RowHeight() const {
    if (DefaultRowHeight == -1)
        return whole(TextSize * 1.5 * PrintScaleFactor);
    return whole(DefaultRowHeight * PrintScaleFactor);
}

bool DataSourceClass::PrintOnePage(PrintSurface &g, PrintOutcome &outcome) {
    PrintHeader(g);
    if (RowsPerPage < 1) {
        outcome.headerTooLarge = true;
        return false;
    }
    const int last = std::min(CurrentRow + RowsPerPage - 1, ListCount() - 1);
    for (int r = CurrentRow; r <= last; ++r) {
        PrintRow(r, g);
        BackgroundTask::yield();
    }
    return last + 1 <= ListCount() - 1;
}

void DataSourceClass::PrintHeader(PrintSurface &g) {
    const double scale = PrintScaleFactor;
    int y = VPosition;
    const int x = whole(scaledLeftMargin_ + g.paperLeft());
    if (!Header.isEmpty() && VPosition == 0) {
        const StyledRun &first = Header.runs.first();
        // Bold as its first character is; italic and underline are not used.
        g.setFont(first.font, whole(first.size) * scale, first.bold, false);
        g.setColor(first.color);
        const QString text = Header.plainText();
        g.drawText(text, x + whole((PrintPageWidth - g.textWidth(text)) / 2.0), y + g.textHeight());
        g.setFont(TextFont, printTextSize_ * scale, false, false);
        y = whole(HdrMargin * scale);
        g.setColor(RgbColor());
    }
    PrintReportTitle(g, x, y);

    const int th = g.textHeight();
    const int pitch = RowHeight() + 2 * PrintCellPad;
    VPosition = y + 2 * th + pitch;
    const int available = whole(g.printableHeight() - VPosition - FtrMargin * scale);
    RowsPerPage = pitch > 0 && available > 0 ? available / pitch : 0;
    const int pageTotal = RowsPerPage > 0 ? std::max(1, (ListCount() + RowsPerPage - 1) / RowsPerPage) : 1;

    if (DisplayPageNumbers) {
        const QString text = QStringLiteral("Page %1 of %2").arg(CurrentPageNumber).arg(pageTotal);
        g.drawText(text, x + PrintPageWidth - whole(g.textWidth(text) + 5.0), y + th);
    }
    if (!ReportTitle.isEmpty() || DisplayPageNumbers)
        y += 2 * th;

    int cx = xTableStartPosition;
    const int baseline = y + pitch - (th - g.textAscent()) - PrintCellPad;
    const bool borders = BorderColor != QLatin1String("NONE");
    for (int c = 0; c < colWidths_.size() && c < ColumnCount(); ++c) {
        const int w = colWidths_.at(c);
        if (w <= 0)
            continue;
        g.fillRect(cx, y, w, pitch, ColorFromHex(HdrBkgdColor, QStringLiteral("#000000")));
        if (borders)
            g.frameRect(cx, y, w, pitch, ColorFromHex(BorderColor, QStringLiteral("#E1E1E1")));
        g.setColor(ColorFromHex(HdrFontColor, QStringLiteral("#FFFFFF")));
        DrawHeading(g, c, cx, w, baseline);
        cx += w;
        BackgroundTask::yield();
    }
    VPosition = y + pitch;
    PrintFooter(g);
}

// A heading wider than its column is drawn in a smaller font, down to
// kSmallestHeadingShare of the print font; only then is it cut.
void DataSourceClass::DrawHeading(PrintSurface &g, int column, int x, int width, int baseline) {
    const QString heading = Heading.at(column);
    const int room = width - 2 * PrintCellPad - 5;
    const int full = g.textWidth(heading);
    const bool shrink = full > room && full > 0;
    if (shrink) {
        const double share = std::max(kSmallestHeadingShare, double(std::max(room, 1)) / full);
        g.setFont(TextFont, printTextSize_ * share * PrintScaleFactor, false, false);
    }
    const QString t = TruncateString(g, heading, width, true);
    g.drawText(t, x + whole((width - g.textWidth(t)) / 2.0), baseline);
    if (shrink)
        g.setFont(TextFont, printTextSize_ * PrintScaleFactor, false, false);
}

void DataSourceClass::PrintReportTitle(PrintSurface &g, int x, int &y) {
    if (ReportTitle.isEmpty())
        return;
    QString text = ReportTitle;
    if (DisplayDateOnReport)
        text += QLatin1Char('\r') + QStringLiteral("(as of ") + g.todayText() + QLatin1Char(')');
    const int th = g.textHeight();
    int b = y;
    for (const QString &line : text.split(QLatin1Char('\r'))) {
        b = whole(b + th * 1.1);
        g.drawText(line, x + whole((PrintPageWidth - g.textWidth(line)) / 2.0), b);
    }
    y = b - th;
}

void DataSourceClass::PrintFooter(PrintSurface &g) {
    if (Footer.isEmpty())
        return;
    const int h = whole(Footer.runs.first().size);
    g.drawStyledBlock(Footer, h * PrintScaleFactor, xTableStartPosition,
                      whole(g.printableHeight() - FtrMargin * PrintScaleFactor), PrintPageWidth,
                      g.printableHeight());
    g.setFont(TextFont, printTextSize_ * PrintScaleFactor, false, false);
}

void DataSourceClass::PrintRow(int row, PrintSurface &g) {
    const int th = g.textHeight();
    const int pitch = RowHeight() + 2 * PrintCellPad;
    const int y = VPosition;
    int x = xTableStartPosition;
    const int baseline = y + pitch - (th - g.textAscent()) - PrintCellPad;
    for (int c = 0; c < colWidths_.size() && c < ColumnCount(); ++c) {
        if (colWidths_.at(c) > 0)
            x = DoCell(g, row, c, x, y, baseline, pitch);
        BackgroundTask::yield();
    }
    VPosition += pitch;
}

int DataSourceClass::DoCell(PrintSurface &g, int row, int column, int x, int y, int baseline, int height) {
    const int w = colWidths_.at(column);
    RgbColor background;
    if (EvenRowColor.isEmpty() || OddRowColor.isEmpty())
        background = ColorFromHex(BkgdColor, QStringLiteral("#FFFFFF"));
    else
        background = ColorFromHex(row % 2 == 1 ? EvenRowColor : OddRowColor, QStringLiteral("#FFFFFF"));
    g.fillRect(x, y, w, height, background);
    if (BorderColor != QLatin1String("NONE"))
        g.frameRect(x, y, w, height, ColorFromHex(BorderColor, QStringLiteral("#E1E1E1")));

    const ReportCell &cell = grid_.at(row).at(column);
    const double size = printTextSize_ * PrintScaleFactor;
    if (cell.italic)
        g.setFont(TextFont, size, false, true);
    const QString t = TruncateString(g, PrintedText(row, column), w, true);
    g.setColor(ColorFromHex(FontColor, QStringLiteral("#000000")));
    int offset;
    switch (ColumnAlignment.value(column)) {
    case 2:
        offset = whole((w - g.textWidth(t)) / 2.0);
        break;
    case 3:
        offset = w - (g.textWidth(t) + 2 * PrintCellPad);
        break;
    default:
        offset = 2 * PrintCellPad;
        break;
    }
    g.drawText(t, x + offset, baseline);
    if (cell.italic)
        g.setFont(TextFont, size, false, false);
    return x + w;
}

QString DataSourceClass::TruncateString(PrintSurface &g, const QString &text, int width, bool first) {
    QString rest = text;
    if (first) {
        if (g.textWidth(rest) < width - 4)
            return rest;
        rest.chop(std::min<qsizetype>(3, rest.size()));
    }
    while (true) {
        if (rest.isEmpty())
            return QStringLiteral("...");
        const QString candidate = rest + QStringLiteral("...");
        if (g.textWidth(candidate) < width - 4)
            return candidate;
        rest.chop(1);
    }
}
