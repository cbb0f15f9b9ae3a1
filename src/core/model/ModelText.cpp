/*
 * Writes a number through a pattern of digit placeholders, grouping commas, a decimal point and an
 * optional percent sign. Up to three sections separated by ';' serve positive, negative and zero
 * values. formatNumber chooses the section and the sign, and formatSection rounds and lays out one
 * section.
 */
#include "core/model/ModelText.h"

#include <cmath>

namespace ModelText {

namespace {

bool isNumberChar(QChar c) {
    return c == u'0' || c == u'#' || c == u'.' || c == u',';
}

// The numeric part runs from the first to the last placeholder; text on either side is copied.
// Example: "#0.0%" with 0.1234 becomes 12.34, then "12.3%".
QString formatSection(double value, const QString &section) {
    int first = -1;
    int last = -1;
    for (int i = 0; i < section.size(); ++i) {
        if (section.at(i) == u'0' || section.at(i) == u'#') {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0)
        return section; // no digit placeholder: the pattern is all literal
    // Widen the numeric part over adjacent separators.
    while (first > 0 && isNumberChar(section.at(first - 1)))
        --first;
    while (last + 1 < section.size() && isNumberChar(section.at(last + 1)))
        ++last;
    const QString prefix = section.left(first);
    const QString suffix = section.mid(last + 1);
    const QString numeric = section.mid(first, last - first + 1);
    if (section.contains(u'%'))
        value *= 100;

    const int point = int(numeric.indexOf(u'.'));
    const QString whole = point < 0 ? numeric : numeric.left(point);
    const QString frac = point < 0 ? QString() : numeric.mid(point + 1);
    const bool grouping = whole.contains(u',');
    const int minWhole = int(whole.count(u'0'));
    // minFrac is the position of the last '0' after the point and maxFrac the count of all
    // placeholders there, so "0#" shows one or two digits.
    int minFrac = 0;
    int maxFrac = 0;
    for (QChar c : frac) {
        if (c == u'0') {
            ++maxFrac;
            minFrac = maxFrac;
        } else if (c == u'#') {
            ++maxFrac;
        }
    }

    QString digits = QString::number(std::fabs(value), 'f', maxFrac);
    QString intPart = digits;
    QString fracPart;
    const int dot = int(digits.indexOf(u'.'));
    if (dot >= 0) {
        intPart = digits.left(dot);
        fracPart = digits.mid(dot + 1);
    }
    while (fracPart.size() > minFrac && fracPart.endsWith(u'0'))
        fracPart.chop(1);
    // With no '0' before the point a zero whole part is dropped, giving ".5"; an empty result
    // becomes "0".
    if (intPart == u"0" && minWhole == 0)
        intPart.clear();
    while (intPart.size() < minWhole)
        intPart.prepend(u'0');
    // Commas go in every three digits from the right: 1234567 becomes 1,234,567.
    if (grouping) {
        for (int i = int(intPart.size()) - 3; i > 0; i -= 3)
            intPart.insert(i, u',');
    }
    QString out = intPart;
    if (!fracPart.isEmpty())
        out += u'.' + fracPart;
    else if (point >= 0 && minFrac > 0)
        out += u'.';
    if (out.isEmpty())
        out = QStringLiteral("0");
    return prefix + out + suffix;
}

bool allZeroDigits(const QString &text) {
    for (QChar c : text)
        if (c.isDigit() && c != u'0')
            return false;
    return true;
}

} // namespace

QString formatNumber(double value, const QString &pattern) {
    if (!std::isfinite(value))
        return QString::number(value);
    if (pattern.isEmpty())
        return QString::number(value, 'g', 15);
    const QStringList sections = pattern.split(u';');
    if (value == 0 && sections.size() >= 3)
        return formatSection(0, sections.at(2));
    if (value < 0 && sections.size() >= 2)
        return formatSection(-value, sections.at(1));
    QString text = formatSection(std::fabs(value), sections.at(0));
    // The sign is added only when a nonzero digit shows, so -0.001 with "0.00" gives "0.00".
    if (value < 0 && !allZeroDigits(text))
        text.prepend(u'-');
    return text;
}

} // namespace ModelText
