#pragma once

#include <QChar>
#include <QStringView>

// Hexadecimal digits as colour texts (style sheets, styled-text XML, the HTML
// subset) and the codes of quoted-printable mail write them: either letter
// case, read as far as they go.
namespace HexDigits {

// 0-15, or -1 for a character that is not a hexadecimal digit.
int value(QChar c);
// The digits at the start of a text as one number (none: 0); reading stops at
// the first character that is not a digit.
int leadingValue(QStringView digits);

} // namespace HexDigits
