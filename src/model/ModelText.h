#pragma once

#include <QList>
#include <QString>

// Text conversions the tournament model needs: the numeric value of a text,
// number patterns such as "#0.0%" and "#,##0.00", and the cell helpers of the
// standings row.
namespace ModelText {

// The number at the start of the text (leading blanks skipped); 0 when the
// text does not start with a number ("--" gives 0, "85.7%" gives 85.7).
double numericValue(const QString &text);

// The number written with a pattern: '0' a digit always shown, '#' a digit
// shown when needed, '.' the decimal point, ',' thousands grouping in the whole
// part, '%' multiplies by 100; any other character is copied. An optional
// second section after ';' is used for negative numbers (without their sign),
// an optional third for zero. An empty pattern gives the plain decimal text.
QString formatNumber(double value, const QString &pattern);

// Every CR replaced by the character 31, so a multi-line text stays in one cell.
QString convertCRs(const QString &text);

// The pieces between the delimiters as whole numbers (",,," gives four zeros).
QList<qint32> splitToIntArray(const QString &text, const QString &delimiter);

} // namespace ModelText
