#pragma once

#include <QFont>
#include <QPen>

#include <functional>
#include <vector>

#include "core/reports/PrintSurface.h"

class QPainter;
class QPrinter;

// A print surface on a printer: measures text with the printer's own font
// metrics and draws with a painter on it. What a page draws is held until
// the page is finished, so a page that is cleared (one before the requested
// range) never reaches the printer.
class QtPrintSurface : public PrintSurface {
public:
    // The painter must be active on the printer.
    QtPrintSurface(QPrinter &printer, QPainter &painter);
    ~QtPrintSurface() override;

    double horizontalResolution() const override;
    int printableWidth() const override;
    int printableHeight() const override;
    int paperWidth() const override;
    int paperLeft() const override;
    int copies() const override;
    int firstPage() const override;
    int lastPage() const override;

    void setFont(const QString &family, double pixelSize, bool bold, bool italic) override;
    void setColor(RgbColor color) override;
    void setPenWidth(int units) override;
    int textWidth(const QString &text) const override;
    int textHeight() const override;
    int textAscent() const override;
    void drawText(const QString &text, int x, int baseline) override;
    void fillRect(int x, int y, int width, int height, RgbColor color) override;
    void frameRect(int x, int y, int width, int height, RgbColor color) override;
    void drawStyledBlock(const StyledText &text, double pixelSize, int x, int y, int width,
                         int heightLimit) override;
    void newPage() override;
    void clearPage() override;
    QString todayText() const override;
    void printCustomReport(const CustomReportPrint &job) override;

    // Puts the last page on the printer.
    void finish();

private:
    void record(std::function<void(QPainter &)> op);
    void flush();

    QPrinter &printer_;
    QPainter &painter_;
    QFont font_;
    QColor color_;
    int penWidth_ = 1;
    std::vector<std::function<void(QPainter &)>> page_;
};
