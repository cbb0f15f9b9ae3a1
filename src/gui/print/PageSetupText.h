#pragma once

#include <QString>

class QPrinter;

// The page setup of report printing as the text a pool keeps under
// "Printer Settings": the paper, its orientation and the margins, as
// "Paper=Letter;Size=612x792;Orientation=Landscape;Margins=18,18,18,18"
// (sizes and margins in points).
namespace PageSetupText {

// The printer's page setup as text.
QString write(const QPrinter &printer);

// Gives the printer the page setup of a text written by write. What the text
// does not hold or cannot say (an empty text, a text of another platform, a
// damaged value) stays as the printer has it.
void read(const QString &text, QPrinter &printer);

} // namespace PageSetupText
