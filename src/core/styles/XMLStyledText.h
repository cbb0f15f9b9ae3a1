#pragma once

#include <QString>

#include <optional>

#include "core/store/RgbColor.h"
#include "core/styles/StyledText.h"

// Styled text stored as a short XML document: the declaration, the root
// "StyledQuestion" and one "SectionText" element per run holding the run's
// text in CDATA, with the attributes Font (left out when it is the writer's
// default font), Size, Color (RRGGBB), Bold, Italic and Underline.
//
// Any text survives a write and a read: a "]]>" inside a run is split over two
// CDATA sections, a carriage return is written as "&#13;" (an XML reader would
// turn a literal one into a line feed), and a character that XML cannot hold
// at all (other control characters, a lone surrogate) as an element
// <Char Code="n"/>. The reader joins every text, CDATA and Char child of a
// "SectionText" element.
namespace XMLStyledText {

// The styled text of an XML text; none for an empty text, text that is not
// well-formed XML, and a document without a run.
std::optional<StyledText> LoadStyleFromString(const QString &xml);

// The XML text of a styled text; empty for no runs or one empty run.
QString ToString(const StyledText &text, const QString &defaultFont);

QString booleanToEnglishString(bool value);
// True when the text is "true" in any letter case.
bool englishStringToBoolean(const QString &text);
// Red, green and blue from characters 1-2, 3-4 and 5-6, each pair read as a
// hexadecimal number as far as its digits go (none: 0).
RgbColor stringToColor(const QString &text);
// Six upper-case hexadecimal digits RRGGBB.
QString xmlColorToString(RgbColor color);
// "0" put in front of a text of at most one character.
QString xmlHexPad(const QString &digits);

// The built-in report header ("Report Title", Arial 18, navy, bold) and footer
// ("Report Footer", Arial 10, black): the texts of "Reports Header Styled
// Text" and "Reports Footer Styled Text" while the pool holds none.
QString defaultReportHeader();
QString defaultReportFooter();

} // namespace XMLStyledText
