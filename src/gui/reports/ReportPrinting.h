#pragma once

#include "core/reports/ReportManager.h"

class QPrinter;

// Printing one report on a printer that the print dialog set up (or a PDF
// file): the report manager lays the report out on the printer's pages.
namespace ReportPrinting {

// Prints report reportIndex (its sub-report subreportIndex); the message of
// the result is to be shown when not empty.
ReportManager::PrintResult printReport(ReportManager &manager, qint32 reportIndex, qint32 subreportIndex,
                                       QPrinter &printer);

} // namespace ReportPrinting
