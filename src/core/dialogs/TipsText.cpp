/*
 * Splits a stored text into tips, reads a tip's XML into styled runs or strips it to plain text,
 * and does the wrapping index arithmetic for stepping through the tips, for the "n of m" counter,
 * and for a stored counter that chooses the first tip.
 */
#include "core/dialogs/TipsText.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

#include <limits>

namespace TipsText {

QStringList split(const QString &data) {
    QString text = data;
    // Line feeds are dropped first, so a CR LF blank line becomes the \r\r separator; a field of
    // only blanks is skipped, but the fields that are kept are not trimmed.
    text.remove(QLatin1Char('\n'));
    QStringList tips;
    for (const QString &field : text.split(QStringLiteral("\r\r"))) {
        if (!field.trimmed().isEmpty())
            tips.append(field);
    }
    return tips;
}

namespace {
bool isTrue(const QString &text) {
    return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}
} // namespace

QList<Run> runs(const QString &tip) {
    QList<Run> out;
    QXmlStreamReader xml(tip.trimmed());
    int depth = 0;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            --depth;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        ++depth;
        // Only SectionText elements that are direct children of the root become runs; a missing
        // attribute reads as empty, which gives size 0 and false styles.
        if (depth != 2 || xml.name() != QLatin1String("SectionText"))
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        Run run;
        run.font = a.value(QLatin1String("Font")).toString();
        run.size = a.value(QLatin1String("Size")).toDouble();
        run.color = a.value(QLatin1String("Color")).toString();
        run.bold = isTrue(a.value(QLatin1String("Bold")).toString());
        run.italic = isTrue(a.value(QLatin1String("Italic")).toString());
        run.underline = isTrue(a.value(QLatin1String("Underline")).toString());
        run.text = xml.readElementText(QXmlStreamReader::SkipChildElements);
        --depth; // readElementText consumed the end of the element
        if (!run.text.isEmpty())
            out.append(run);
    }
    // Any parse error discards every run read so far.
    if (xml.hasError())
        return {};
    return out;
}

QString plainText(const QString &tip) {
    QString text = tip;
    text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    return text.replace(QLatin1Char('\r'), QLatin1Char('\n')).trimmed();
}

int firstTip(int storedCounter, int count) {
    if (count <= 0)
        return 0;
    // % keeps the sign of storedCounter, so -1 with 5 tips gives -1, which is moved to 4.
    const int r = storedCounter % count;
    return r < 0 ? r + count : r;
}

int next(int tip, int count) {
    return count <= 0 ? 0 : (tip + 1) % count;
}

int previous(int tip, int count) {
    if (count <= 0)
        return 0;
    return tip - 1 < 0 ? count - 1 : tip - 1;
}

QString counterText(int tip, int count) {
    if (count <= 0)
        return QStringLiteral("0 of 0");
    return QString::number(tip + 1) + QStringLiteral(" of ") + QString::number(count);
}

int advancedCounter(int storedCounter) {
    // Wraps to 0 rather than overflowing past the largest int.
    return storedCounter == std::numeric_limits<int>::max() ? 0 : storedCounter + 1;
}

} // namespace TipsText
