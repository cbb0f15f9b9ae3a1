#pragma once

#include <QString>

// Numbers written with patterns such as "#0.0%" and "#,##0.00", as the
// standings show scores and percentages.
namespace ModelText {

// The number written with a pattern: '0' a digit always shown, '#' a digit
// shown when needed, '.' the decimal point, ',' thousands grouping in the whole
// part, '%' multiplies by 100; any other character is copied. An optional
// second section after ';' is used for negative numbers (without their sign),
// an optional third for zero. An empty pattern gives the plain decimal text.
QString formatNumber(double value, const QString &pattern);

} // namespace ModelText
