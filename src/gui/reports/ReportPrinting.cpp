/*
 * Runs one report print job: opens a painter on the printer, lets the report manager lay the
 * report out on a QtPrintSurface, then puts the last page out and ends the painter.
 */
#include "gui/reports/ReportPrinting.h"

#include <QPainter>
#include <QPrinter>

#include "gui/reports/QtPrintSurface.h"

namespace ReportPrinting {

ReportManager::PrintResult printReport(ReportManager &manager, qint32 reportIndex, qint32 subreportIndex,
                                       QPrinter &printer) {
    QPainter painter;
    // When the painter cannot start on the printer, nothing is printed and a result carrying only
    // the error message is returned.
    if (!painter.begin(&printer)) {
        ReportManager::PrintResult failed;
        failed.message =
            QStringLiteral("Problem occurred while printing a report. Please report this error.");
        return failed;
    }
    QtPrintSurface surface(printer, painter);
    const ReportManager::PrintResult result = manager.PrintReport(reportIndex, surface, subreportIndex);
    // The last page is held by the surface, so it must be put out while the painter is still
    // active.
    surface.finish();
    painter.end();
    return result;
}

} // namespace ReportPrinting
