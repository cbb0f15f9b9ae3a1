#pragma once

#include <QString>

#include "core/reports/ReportStyledText.h"
#include "core/store/RgbColor.h"

// A custom report printed as its text: the text (HTML, or plain text), with
// the report's title, date line, page numbers and styled header and footer.
struct CustomReportPrint {
    QString text;
    QString title;
    StyledText header;
    StyledText footer;
    double headerMargin = 0.5; // inches
    double footerMargin = 0.5;
    bool showDate = true;
    bool showPageNumbers = false;
};

// Where a report table prints: the printer's page setup and a drawing
// context in whole device units, x to the right and y down from the top left
// corner of the printable area. The window library draws on a printer; tests
// measure and record on a plain surface.
class PrintSurface {
public:
    virtual ~PrintSurface() = default;

    // ---- page setup ----
    virtual double horizontalResolution() const = 0; // dots per inch
    virtual int printableWidth() const = 0;
    virtual int printableHeight() const = 0;
    virtual int paperWidth() const = 0;
    virtual int paperLeft() const = 0; // the paper's left edge in printable-area units (0 or less)
    // Copies the program has to print itself (1 when the printer makes them).
    virtual int copies() const = 0;
    virtual int firstPage() const = 0; // the requested range; 1 and a large number for all
    virtual int lastPage() const = 0;

    // ---- drawing ----
    virtual void setFont(const QString &family, double pixelSize, bool bold, bool italic) = 0;
    virtual void setColor(RgbColor color) = 0;
    virtual void setPenWidth(int units) = 0;
    virtual int textWidth(const QString &text) const = 0;
    virtual int textHeight() const = 0;
    virtual int textAscent() const = 0;
    virtual void drawText(const QString &text, int x, int baseline) = 0;
    virtual void fillRect(int x, int y, int width, int height, RgbColor color) = 0;
    virtual void frameRect(int x, int y, int width, int height, RgbColor color) = 0;
    // A styled block of the given width, its top left corner at (x, y), with
    // every run at size pixelSize.
    virtual void drawStyledBlock(const StyledText &text, double pixelSize, int x, int y, int width,
                                 int heightLimit) = 0;
    virtual void newPage() = 0;
    virtual void clearPage() = 0;
    // Today's date, short form.
    virtual QString todayText() const = 0;
    // Prints a custom report's text on sheets of its own.
    virtual void printCustomReport(const CustomReportPrint &job) = 0;
};
