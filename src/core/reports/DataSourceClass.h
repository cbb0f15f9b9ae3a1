#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "core/reports/ReportCell.h"
#include "core/reports/ReportStyledText.h"
#include "core/store/RgbColor.h"

class PrintSurface;
class ReportClass;

// The table behind a report: one row per raw row of report data and one
// column per column of the report definition. The table picks for each column
// the raw value it shows (its sourceCol) and the place where it stands (its
// order); sorting reorders the table itself, so web pages and printouts show
// the rows in the order on screen. The raw rows are kept unchanged: loading
// them again brings back their own order.
class DataSourceClass {
public:
    explicit DataSourceClass(const ReportClass &report);
    virtual ~DataSourceClass() = default;
    DataSourceClass(const DataSourceClass &) = default;
    DataSourceClass &operator=(const DataSourceClass &) = default;

    // ---- columns and rows ----
    // Keeps the raw rows (shared) and loads the cells from them. False with
    // the message to show when a column names a value the rows do not have.
    bool AddContent(const ReportRows &rows, QString *error = nullptr);
    // The columns of a definition. False with "ERROR: Problem Loading Report."
    // when the columns' orders are not 0 to n - 1; the table then keeps what it had.
    bool LoadReport(const ReportClass &report, QString *error = nullptr);
    // The cells again from the raw rows, in the raw rows' order. A column that
    // names a value a row does not have stops the filling with the message
    // "Problem occured in LoadDataSource. Please report this error."; the
    // cells filled before stay.
    bool LoadDataSource(QString *error = nullptr);

    int ListCount() const { return int(grid_.size()); }
    int ColumnCount() const { return int(Heading.size()); }
    const ReportCell &cellAt(int row, int column) const { return grid_.at(row).at(column); }
    QString Cell(int row, int column) const { return grid_.at(row).at(column).text; }
    void setCell(int row, int column, const QString &text) { grid_[row][column].text = text; }
    bool CellItalic(int row, int column) const { return grid_.at(row).at(column).italic; }
    const ReportRows &DataRecord() const { return dataRecord_; }
    // True when the row's first or second cell reads "*****   TOTALS   *****"
    // (any letter case). A table of one column looks at its first cell only.
    bool TotalsRow(int row) const;

    // Sorts the rows by a table column: 1 ascending, -1 descending, by the
    // column's type (1 number, 2 date, else text) with column 0 deciding ties;
    // the totals row and "--" rows stay at the bottom. A column beyond the last
    // sorts nothing.
    void SortRows(int column, int direction);

    // ---- columns as loaded ----
    QStringList Heading;           // per table column: the column's web name
    QList<qint32> ColumnAlignment; // per table column: 0 default, 1 left, 2 centre, 3 right
    QList<qint32> ColType;         // per table column: the column type
    QList<qint32> ColOrder;        // per report column: the table column it fills
    QList<qint32> DsCol;           // per report column: the raw value it shows
    QString ColumnWidths;          // one width entry per table column ("0": hidden)
    qint32 DSReportIndex = 0;      // the report the columns were loaded from
    bool HasHeading = true;

    // ---- printing ----
    // Reads a "#RRGGBB" text; the fallback text when value has no "#".
    static RgbColor ColorFromHex(const QString &value, const QString &fallback);
    // Margins in inches, kept as whole points.
    void SetMargins(double header, double footer, double left, double right);
    void SetHeaderAndFooter(const QString &title, bool showDate, bool showPageNumbers,
                            const StyledText &header, const StyledText &footer);

    // What a print ended with.
    struct PrintOutcome {
        bool headerTooLarge = false; // no room for a single row: the message has to be shown
    };
    static QString headerTooLargeMessage();
    // Prints the whole table on the surface, starting at startY (0: the top
    // of a sheet with its page header; more: further down the current sheet,
    // without a page header). Afterwards VPosition is just below the last row.
    PrintOutcome Print(PrintSurface &surface, int startY);

    QString BkgdColor;
    QString BorderColor;
    QString EvenRowColor;
    QString OddRowColor;
    QString FontColor;
    QString HdrBkgdColor;
    QString HdrFontColor;
    QString TableWidthStr;
    qint32 DefaultRowHeight = 15;
    qint32 VPosition = 0;

    // Printing state and settings that tests read back.
    const QList<qint32> &ColWidths() const { return colWidths_; }
    float headerMargin() const { return HdrMargin; }
    float footerMargin() const { return FtrMargin; }
    float leftMargin() const { return LeftMargin; }
    float rightMargin() const { return RightMargin; }
    int rowsPerPage() const { return RowsPerPage; }

    // The print column widths of a width string for a table of columnCount
    // columns and tableWidth units (scale: units per point). A column
    // without an entry takes one share; 0 or less: the column is not printed.
    static QList<qint32> printColumnWidths(const QString &columnWidths, int columnCount, int tableWidth,
                                           double scale);

protected:
    QList<qint32> colWidths_; // widths in output units (print) or percent (HTML)

private:
    bool SetColumnCount(int count);
    // ---- print steps ----
    void PrintOneCopy(PrintSurface &g, PrintOutcome &outcome);
    void BeginPrinting(PrintSurface &g);
    bool PrintOnePage(PrintSurface &g, PrintOutcome &outcome);
    void PrintHeader(PrintSurface &g);
    void PrintReportTitle(PrintSurface &g, int x, int &y);
    void PrintFooter(PrintSurface &g);
    void PrintRow(int row, PrintSurface &g);
    int DoCell(PrintSurface &g, int row, int column, int x, int y, int baseline, int height);
    int RowHeight() const;
    // The room a column's values need to print whole and inside the cell,
    // whatever its alignment: its widest figure, and its widest value of any
    // kind; 0 when it has none.
    struct ValueRoom {
        int figures = 0;
        int values = 0;
    };
    ValueRoom MeasureValues(PrintSurface &g, int column);
    void KeepFiguresWhole(PrintSurface &g, int tableWidth);
    QString PrintedText(int row, int column) const;
    static int SetTableAlignment(int code, int printWidth, int tableWidth);
    // The text as it fits a cell of the given width: whole, or shortened
    // with "..." (just "..." when not even one character fits with it).
    QString TruncateString(PrintSurface &g, const QString &text, int width, bool first) const;
    int TextMargin() const;

    ReportRows dataRecord_;
    QList<ReportRow> grid_;

    qint32 CellPadding = 2;
    float LineWidth = 0.5f;
    QString TextFont = QStringLiteral("Arial");
    qint32 TextSize = 10;
    qint32 TableAlignment = 3;
    QString ReportTitle;
    bool DisplayDateOnReport = false;
    bool DisplayPageNumbers = false;
    StyledText Header;
    StyledText Footer;
    float HdrMargin = 0;
    float FtrMargin = 0;
    float LeftMargin = 54;
    float RightMargin = 54;

    double PrintScaleFactor = 0;
    qint32 PrintCellPad = 0;
    qint32 PrintPageWidth = 0;
    qint32 xTableStartPosition = 0;
    qint32 RowsPerPage = 0;
    qint32 CurrentPageNumber = 0;
    qint32 CurrentRow = 0;
    double scaledLeftMargin_ = 0;
};
