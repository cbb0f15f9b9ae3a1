/*
 * Turns the raw rows of a report into a grid ordered by the report's field definitions, and prints
 * that grid page by page to a PrintSurface. LoadReport runs first: it records for each field its
 * printed column (ColOrder), its source column (DsCol), heading, alignment, type and width;
 * AddContent then copies raw rows through those maps. Printing goes Print, PrintOneCopy, then
 * BeginPrinting to scale margins, font and column widths to the printer's resolution, then
 * PrintOnePage for each page, which draws header, title, headings, footer and rows. VPosition,
 * CurrentRow, RowsPerPage and colWidths_ are shared by these steps and reset for each copy.
 */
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

// Rounds half away from zero: 2.5 gives 3 and -2.5 gives -3.
int whole(double value) {
    return int(std::lround(value));
}

// A figure: a number ("12", "-3.5", "100.0%", "$1,250.00", a shared rank
// "T-12", a movement "[+3]") or the marks that stand in a figure's place
// ("--", "n/c"). A figure is never cut short.
bool readsAsFigure(const QString &text) {
    // The pattern is anchored, so the whole trimmed text must be one figure: "T-12", "[+3]" and
    // "$1,250.00" match, "12 pts" does not.
    static const QRegularExpression figure(QRegularExpression::anchoredPattern(QStringLiteral(
                                               "\\[?[-+(]?(T-?)?\\$?[0-9][0-9,.]*%?\\)?\\]?|-+|n/c")),
                                           QRegularExpression::CaseInsensitiveOption);
    return figure.match(text.trimmed()).hasMatch();
}

// A width entry that takes a share of the room the fixed and percentage
// entries leave: "*", "N*" or an empty entry.
bool relativeEntry(const QString &entry) {
    // An empty entry counts as relative, so in "100,,50" the middle column takes one share.
    return entry.contains(QLatin1Char('*')) || entry.trimmed().isEmpty();
}

// One width entry per column: a column without an entry takes one share, as
// on web pages; entries beyond the last column are dropped.
QStringList widthEntries(const QString &columnWidths, int columnCount) {
    // With columnCount 3, "50,*" becomes "50,*,*" and "50,60,70,80" loses its last entry.
    QStringList entries = columnWidths.split(QLatin1Char(','));
    while (entries.size() < columnCount)
        entries.append(QStringLiteral("*"));
    if (columnCount >= 0 && entries.size() > columnCount)
        entries.resize(columnCount);
    return entries;
}

// Takes up to `wanted` units from the columns marked in `gives`, from each in
// proportion to what it holds above its floor; returns what could not be
// found.
int takeRoom(QList<qint32> &widths, const QList<int> &floor, const QList<bool> &gives, int wanted) {
    // A column's spare is what it holds above its floor; columns not marked in gives, or at or
    // below their floor, give nothing.
    const auto spare = [&](qsizetype c) { return gives.at(c) ? std::max(0, widths.at(c) - floor.at(c)) : 0; };
    while (wanted > 0) {
        qint64 weight = 0;
        for (qsizetype c = 0; c < widths.size(); ++c)
            weight += spare(c);
        if (weight == 0)
            break;
        int taken = 0;
        for (qsizetype c = 0; c < widths.size(); ++c) {
            // Each column gives wanted times its spare over the total spare, rounded down.
            // Example: wanted 10, spares 30 and 10, weight 40: the columns give 7 and 2, and the
            // next pass seeks the last unit, which the loop below takes from the column with 23
            // spare.
            const int t = std::min<int>(spare(c), int(qint64(wanted) * spare(c) / weight));
            widths[c] -= t;
            taken += t;
        }
        // What the proportions round away comes a unit at a time from the
        // column that has the most to give.
        while (taken == 0 && wanted > 0) {
            qsizetype widest = -1;
            for (qsizetype c = 0; c < widths.size(); ++c)
                if (spare(c) > 0 && (widest < 0 || spare(c) > spare(widest)))
                    widest = c;
            if (widest < 0)
                break;
            --widths[widest];
            ++taken;
        }
        // Nothing left to give anywhere ends the loop, and the shortfall is returned.
        if (taken == 0)
            break;
        wanted -= taken;
    }
    return std::max(0, wanted);
}

void setError(QString *error, const QString &text) {
    if (error)
        *error = text;
}
} // namespace

DataSourceClass::DataSourceClass(const ReportClass &report) {
    LoadReport(report);
}

// Keeps the raw rows and rebuilds the grid from them through the maps LoadReport set.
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
        // Each field's order must name a column 0 to n-1, where n is the number of fields; one bad
        // order rejects the whole report before any field is stored.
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
    // ColOrder and DsCol are indexed by field position, heading, alignment, type and width by the
    // printed column the field's order names. Example: field 0 with order 2 and source column 5
    // puts its heading in column 2 and makes LoadDataSource copy raw cell 5 into column 2.
    for (qsizetype i = 0; i < n; ++i) {
        const FieldClass &f = report.fields.at(i);
        const int c = f.order;
        ColOrder[i] = c;
        Heading[c] = f.webName;
        ColumnAlignment[c] = f.align;
        DsCol[i] = f.sourceCol;
        ColType[c] = f.columnType;
        // A hidden field gets the width "0", which printing skips as a column without room.
        widths[c] = f.show ? f.width : QStringLiteral("0");
        BackgroundTask::yield();
    }
    ColumnWidths = widths.join(QLatin1Char(','));
    return true;
}

bool DataSourceClass::LoadDataSource(QString *error) {
    const int columns = ColumnCount();
    // Every row starts with one empty cell per column, so columns no field fills stay blank.
    grid_ = QList<ReportRow>(dataRecord_.size(), ReportRow(columns));
    for (qsizetype i = 0; i < dataRecord_.size(); ++i) {
        const ReportRow &raw = dataRecord_.at(i);
        // Only as many fields are read as the raw row has cells.
        const qsizetype m = std::min(raw.size(), DsCol.size());
        ReportRow &row = grid_[i];
        for (qsizetype j = 0; j < m; ++j) {
            const qint32 t = DsCol.at(j);
            const qint32 c = ColOrder.at(j);
            // A source column past the raw row or a target column past the grid stops the whole
            // load with the error; rows already copied stay in grid_.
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
    // A totals row carries the marker in its first or second cell, compared without regard to
    // case.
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
    // Any direction of 0 or above is passed as true, a negative one as false. Whole cells, italic
    // flag included, are then moved out of grid_ in the returned order, so that order must name
    // each row once.
    const QList<int> order = ListboxSortRules::sortedOrder(texts, column, direction >= 0, settings);
    QList<ReportRow> sorted;
    sorted.reserve(grid_.size());
    for (const int i : order)
        sorted.append(std::move(grid_[i]));
    grid_ = std::move(sorted);
}

// ---------------------------------------------------------------- printing settings

RgbColor DataSourceClass::ColorFromHex(const QString &value, const QString &fallback) {
    // A value without "#" is replaced by the fallback, and the first character is dropped as the
    // "#". Each pair of hex digits is read on its own and an unreadable pair becomes 0: "#FF8000"
    // gives 255, 128, 0.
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
    // Margins arrive in inches and are kept in points, 72 to the inch, rounded: 0.75 inch becomes
    // 54.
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

// Plain numbers are points scaled to printer dots; "0" keeps a column hidden; "N%" takes N percent
// of tableWidth; relative entries are marked -1 until the room the others leave is shared out.
QList<qint32> DataSourceClass::printColumnWidths(const QString &columnWidths, int columnCount, int tableWidth,
                                                 double scale) {
    const QStringList entries = widthEntries(columnWidths, columnCount);
    QList<qint32> widths;
    widths.reserve(entries.size());
    qint64 fixed = 0;
    qint64 shares = 0;
    bool relative = false;
    for (const QString &entry : entries) {
        const QString t = entry.trimmed();
        if (relativeEntry(entry)) {
            widths.append(-1);
            relative = true;
            const QString rest = QString(entry).remove(QLatin1Char('*')).trimmed();
            // A bare "*" or an empty entry is one share, "3*" three.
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
    // A copy count below 1 still prints once.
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

// Pages print in order against the surface's page range. A page inside the range that has a next
// page is kept by newPage, a page before the range is drawn and then discarded by clearPage, and
// printing stops once the last page of the range is done.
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
        // Advances by a full page of rows; RowsPerPage was set by the header of the page just
        // printed.
        CurrentRow += RowsPerPage;
        ++CurrentPageNumber;
        VPosition = 0;
        BackgroundTask::yield();
    }
}

void DataSourceClass::BeginPrinting(PrintSurface &g) {
    colWidths_.clear();
    // Turns points into printer dots: at 600 dots an inch the factor is 600/72, about 8.33.
    PrintScaleFactor = g.horizontalResolution() / 72.0;
    const double scale = PrintScaleFactor;
    g.setFont(TextFont, TextSize * scale, false, false);
    g.setPenWidth(std::max(1, whole(LineWidth * scale)));
    CurrentRow = 0;
    PrintCellPad = whole(CellPadding * scale);
    scaledLeftMargin_ = LeftMargin * scale;
    const double scaledRight = RightMargin * scale;
    // The page width is the paper less both margins, held to what the printer can reach.
    PrintPageWidth = whole(g.paperWidth() - (scaledLeftMargin_ + scaledRight));
    if (g.printableWidth() < PrintPageWidth)
        PrintPageWidth = g.printableWidth();

    // A TableWidthStr of 0 uses the page width; a plain number is points, held to the page width;
    // "N%" is a percentage of the page width.
    const double v = Globals::Val(TableWidthStr);
    int tableWidth;
    if (v == 0)
        tableWidth = PrintPageWidth;
    else if (!TableWidthStr.contains(QLatin1Char('%')))
        tableWidth = std::min(whole(v * scale), int(PrintPageWidth));
    else
        tableWidth = whole(PrintPageWidth * v / 100.0);
    colWidths_ = printColumnWidths(ColumnWidths, ColumnCount(), tableWidth, scale);
    KeepFiguresWhole(g, tableWidth);
    int widths = 0;
    for (int c = 0; c < colWidths_.size() && c < ColumnCount(); ++c)
        widths += std::max(0, colWidths_.at(c));
    // Figure columns widened by KeepFiguresWhole may pass the set width, so alignment uses at
    // least the columns' sum.
    tableWidth = std::max(tableWidth, widths);
    // The alignment offset plus the left margin, less half the paper width the printer cannot
    // reach.
    xTableStartPosition = whole(SetTableAlignment(TableAlignment, PrintPageWidth, tableWidth) +
                                scaledLeftMargin_ - (g.paperWidth() - g.printableWidth()) / 2.0);
}

QString DataSourceClass::PrintedText(int row, int column) const {
    // A line break inside a cell prints as a blank.
    QString text = grid_.at(row).at(column).text;
    text.replace(QChar(31), QLatin1Char(' '));
    return text;
}

// Finds the widest text and the widest figure of a column over all rows, each measured in the
// font, italic or not, it prints in; blank cells are skipped. Each width gets the text margin plus
// one dot so it passes TruncateString's strict less-than test, and a column without a figure asks
// 0.
DataSourceClass::ValueRoom DataSourceClass::MeasureValues(PrintSurface &g, int column) {
    int widestFigure = 0;
    int widest = 0;
    for (int r = 0; r < ListCount(); ++r) {
        const QString value = PrintedText(r, column);
        if (value.trimmed().isEmpty())
            continue;
        const bool italic = grid_.at(r).at(column).italic;
        if (italic)
            g.setFont(TextFont, TextSize * PrintScaleFactor, false, true);
        const int w = g.textWidth(value);
        if (italic)
            g.setFont(TextFont, TextSize * PrintScaleFactor, false, false);
        widest = std::max(widest, w);
        if (readsAsFigure(value))
            widestFigure = std::max(widestFigure, w);
    }
    BackgroundTask::yield();
    const auto room = [this](int w) { return w > 0 ? w + TextMargin() + 1 : 0; };
    return {room(widestFigure), room(widest)};
}

// The widths are the width string's, with one exception: a figure is never
// cut, so a column too narrow for one of its figures is widened to hold it.
// The room comes from the relative columns, from each in proportion to what
// it can give: first out of the room they hold beyond their widest value (a
// column empty on every row gives nearly all of its room), so that no text is
// cut shorter for it; when that is not enough, out of the rest, down to what
// their own figures need. When they have not enough, the table widens as far
// as the page allows, and then the fixed and percentage columns give way too.
void DataSourceClass::KeepFiguresWhole(PrintSurface &g, int tableWidth) {
    const QStringList entries = widthEntries(ColumnWidths, ColumnCount());
    const qsizetype columns = std::min<qsizetype>(colWidths_.size(), ColumnCount());
    QList<int> figures(colWidths_.size(), 0);
    QList<int> values(colWidths_.size(), 0);
    QList<bool> relative(colWidths_.size(), false);
    QList<bool> others(colWidths_.size(), false);
    int wanted = 0;
    for (qsizetype c = 0; c < columns; ++c) {
        if (colWidths_.at(c) <= 0)
            continue;
        const ValueRoom room = MeasureValues(g, int(c));
        // A floor of at least 1 keeps every shown column from shrinking to nothing; values is
        // never below figures, so the first pass gives up only room beyond the widest text.
        figures[c] = std::max(room.figures, 1);
        values[c] = std::max(room.values, figures.at(c));
        relative[c] = relativeEntry(entries.at(c));
        others[c] = !relative.at(c);
        // Example: a column 50 dots wide whose widest figure needs 70 becomes 70, and 20 dots are
        // sought from the others.
        if (room.figures > colWidths_.at(c)) {
            wanted += room.figures - colWidths_.at(c);
            colWidths_[c] = room.figures;
        }
    }
    if (wanted == 0)
        return;
    // The first pass takes from relative columns down to their widest text; what it cannot find,
    // the second takes down to their widest figure.
    wanted = takeRoom(colWidths_, values, relative, wanted);
    takeRoom(colWidths_, figures, relative, wanted);
    qint64 total = 0;
    for (qsizetype c = 0; c < columns; ++c)
        total += std::max(0, colWidths_.at(c));
    // The table may grow to the larger of its set width and the page width; past that the fixed
    // and percentage columns give room, down to their figures.
    const qint64 over = total - std::max(tableWidth, int(PrintPageWidth));
    if (over > 0)
        takeRoom(colWidths_, figures, others, int(over));
}

// Code 2 aligns right, 3 centres; any other code puts the table 1 dot from the left.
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

// A DefaultRowHeight of -1 means one and a half times the text size: 10-point text at 600 dots an
// inch gives 125 dots.
int DataSourceClass::RowHeight() const {
    if (DefaultRowHeight == -1)
        return whole(TextSize * 1.5 * PrintScaleFactor);
    return whole(DefaultRowHeight * PrintScaleFactor);
}

// A header leaving no room for a row ends printing with headerTooLarge set. Otherwise rows
// CurrentRow through the page's last print, and true is returned while a row remains after them.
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
    // The page header prints only when drawing starts at the top of a sheet, centred in its first
    // run's font; rows then start below the header margin.
    if (!Header.isEmpty() && VPosition == 0) {
        const StyledRun &first = Header.runs.first();
        // Bold as its first character is; italic and underline are not used.
        g.setFont(first.font, whole(first.size) * scale, first.bold, false);
        g.setColor(first.color);
        const QString text = Header.plainText();
        g.drawText(text, x + whole((PrintPageWidth - g.textWidth(text)) / 2.0), y + g.textHeight());
        g.setFont(TextFont, TextSize * scale, false, false);
        y = whole(HdrMargin * scale);
        g.setColor(RgbColor());
    }
    PrintReportTitle(g, x, y);

    const int th = g.textHeight();
    const int pitch = RowHeight() + 2 * PrintCellPad;
    VPosition = y + 2 * th + pitch;
    // Rows fit between the heading row and the footer margin. Example: printable height 6000,
    // VPosition 700, footer margin 36 points at 8.33 gives 300, pitch 125: RowsPerPage is 40.
    const int available = whole(g.printableHeight() - VPosition - FtrMargin * scale);
    RowsPerPage = pitch > 0 && available > 0 ? available / pitch : 0;
    // The page count rounds up: 85 rows at 40 a page make 3 pages.
    const int pageTotal = RowsPerPage > 0 ? std::max(1, (ListCount() + RowsPerPage - 1) / RowsPerPage) : 1;

    if (DisplayPageNumbers) {
        const QString text = QStringLiteral("Page %1 of %2").arg(CurrentPageNumber).arg(pageTotal);
        g.drawText(text, x + PrintPageWidth - whole(g.textWidth(text) + 5.0), y + th);
    }
    if (!ReportTitle.isEmpty() || DisplayPageNumbers)
        y += 2 * th;

    int cx = xTableStartPosition;
    // The baseline sits one cell padding plus the font's descent above the cell's bottom edge.
    const int baseline = y + pitch - (th - g.textAscent()) - PrintCellPad;
    const bool borders = BorderColor != QLatin1String("NONE");
    for (int c = 0; c < colWidths_.size() && c < ColumnCount(); ++c) {
        const int w = colWidths_.at(c);
        if (w <= 0)
            continue;
        g.fillRect(cx, y, w, pitch, ColorFromHex(HdrBkgdColor, QStringLiteral("#000000")));
        if (borders)
            g.frameRect(cx, y, w, pitch, ColorFromHex(BorderColor, QStringLiteral("#E1E1E1")));
        // Headings print in the table's font and size, centred, and shortened
        // when their column is too narrow for them.
        const QString t = TruncateString(g, Heading.at(c), w, true);
        g.setColor(ColorFromHex(HdrFontColor, QStringLiteral("#FFFFFF")));
        g.drawText(t, cx + whole((w - g.textWidth(t)) / 2.0), baseline);
        cx += w;
        BackgroundTask::yield();
    }
    VPosition = y + pitch;
    PrintFooter(g);
}

void DataSourceClass::PrintReportTitle(PrintSurface &g, int x, int &y) {
    if (ReportTitle.isEmpty())
        return;
    QString text = ReportTitle;
    // The date goes on a second line; each line is centred and set 1.1 text heights below the one
    // before, and y ends one text height above the last baseline.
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
    // The footer block is set at the footer margin above the printable bottom, sized by its first
    // run's point size, and the table font is set again for the rows.
    const int h = whole(Footer.runs.first().size);
    g.drawStyledBlock(Footer, h * PrintScaleFactor, xTableStartPosition,
                      whole(g.printableHeight() - FtrMargin * PrintScaleFactor), PrintPageWidth,
                      g.printableHeight());
    g.setFont(TextFont, TextSize * PrintScaleFactor, false, false);
}

void DataSourceClass::PrintRow(int row, PrintSurface &g) {
    const int th = g.textHeight();
    const int pitch = RowHeight() + 2 * PrintCellPad;
    const int y = VPosition;
    int x = xTableStartPosition;
    const int baseline = y + pitch - (th - g.textAscent()) - PrintCellPad;
    // Columns of width 0 or less take no room, so x moves only past shown cells.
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
    // Striped rows need both colours; otherwise every row takes the background colour. Rows count
    // from 0, so odd rows use EvenRowColor.
    if (EvenRowColor.isEmpty() || OddRowColor.isEmpty())
        background = ColorFromHex(BkgdColor, QStringLiteral("#FFFFFF"));
    else
        background = ColorFromHex(row % 2 == 1 ? EvenRowColor : OddRowColor, QStringLiteral("#FFFFFF"));
    g.fillRect(x, y, w, height, background);
    if (BorderColor != QLatin1String("NONE"))
        g.frameRect(x, y, w, height, ColorFromHex(BorderColor, QStringLiteral("#E1E1E1")));

    const ReportCell &cell = grid_.at(row).at(column);
    const double size = TextSize * PrintScaleFactor;
    if (cell.italic)
        g.setFont(TextFont, size, false, true);
    const QString t = TruncateString(g, PrintedText(row, column), w, true);
    g.setColor(ColorFromHex(FontColor, QStringLiteral("#000000")));
    int offset;
    // Alignment 2 centres, 3 right-aligns with twice the padding to spare, anything else
    // left-aligns at twice the padding.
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

int DataSourceClass::TextMargin() const {
    // A cell's text starts twice the padding inside it: 4 units at 72 dots an
    // inch, and as much more as the padding grows with the printer's resolution.
    return std::max(4, 2 * int(PrintCellPad));
}

// Returns the text as is when it fits the cell less its margin; otherwise cuts three characters
// first, to make room for "...", then one at a time until the text plus "..." fits, down to a bare
// "...". With first false the text shrinks only one character at a time.
QString DataSourceClass::TruncateString(PrintSurface &g, const QString &text, int width, bool first) const {
    const int room = width - TextMargin();
    QString rest = text;
    if (first) {
        if (g.textWidth(rest) < room)
            return rest;
        rest.chop(std::min<qsizetype>(3, rest.size()));
    }
    while (true) {
        if (rest.isEmpty())
            return QStringLiteral("...");
        const QString candidate = rest + QStringLiteral("...");
        if (g.textWidth(candidate) < room)
            return candidate;
        rest.chop(1);
    }
}
