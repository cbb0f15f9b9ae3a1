/*
 * Splits a tips text into tips and shows each one styled or as plain text. Also does the index
 * arithmetic for paging: the opening tip from a stored counter, wrapping next and previous, the "N
 * of M" text, and the next counter to store.
 */
#include "core/app/TipsText.h"

#include <QRegularExpression>

#include <limits>

#include "core/styles/XMLStyledText.h"

namespace TipsText {

QStringList split(const QString &data) {
    QString text = data;
    text.remove(QLatin1Char('\n'));
    QStringList tips;
    // Example: "a\r\n\r\nb" becomes "a\r\rb" once line feeds are removed, then splits into "a" and
    // "b".
    for (const QString &field : text.split(QStringLiteral("\r\r"))) {
        if (!field.trimmed().isEmpty())
            tips.append(field);
    }
    return tips;
}

std::optional<StyledText> styled(const QString &tip) {
    return XMLStyledText::LoadStyleFromString(tip.trimmed());
}

QString plainText(const QString &tip) {
    QString text = tip;
    text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    return text.replace(QLatin1Char('\r'), QLatin1Char('\n')).trimmed();
}

int firstTip(int storedCounter, int count) {
    if (count <= 0)
        return 0;
    // C++ % keeps the sign of the dividend: -7 % 5 is -2, which becomes 3.
    const int r = storedCounter % count;
    return r < 0 ? r + count : r;
}

int next(int tip, int count) {
    return count <= 0 ? 0 : (tip + 1) % count;
}

int previous(int tip, int count) {
    if (count <= 0)
        return 0;
    // Example: tip 0 of 12 goes back to 11.
    return tip - 1 < 0 ? count - 1 : tip - 1;
}

QString counterText(int tip, int count) {
    if (count <= 0)
        return QStringLiteral("0 of 0");
    return QString::number(tip + 1) + QStringLiteral(" of ") + QString::number(count);
}

int advancedCounter(int storedCounter) {
    // Without the wrap, adding 1 to the largest int would overflow.
    return storedCounter == std::numeric_limits<int>::max() ? 0 : storedCounter + 1;
}

} // namespace TipsText
