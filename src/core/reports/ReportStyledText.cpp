/*
 * Reads the styled-text XML of headers and footers into runs, and joins runs back into plain text.
 * fromXml takes every SectionText start element wherever it sits, replaces the StyledRun defaults
 * only with the attributes present, and reads the element's text together with that of any nested
 * elements.
 */
#include "core/reports/ReportStyledText.h"

#include <QXmlStreamReader>

#include "core/store/Globals.h"

QString StyledText::plainText() const {
    QString out;
    for (const StyledRun &run : runs)
        out += run.text;
    return out;
}

StyledText StyledText::fromXml(const QString &xml) {
    StyledText styled;
    if (xml.trimmed().isEmpty())
        return styled;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement() || reader.name() != QLatin1String("SectionText"))
            continue;
        const QXmlStreamAttributes a = reader.attributes();
        StyledRun run;
        if (a.hasAttribute(QLatin1String("Font")))
            run.font = a.value(QLatin1String("Font")).toString();
        if (a.hasAttribute(QLatin1String("Size")))
            run.size = Globals::Val(a.value(QLatin1String("Size")));
        bool ok = false;
        const unsigned rgb =
            a.value(QLatin1String("Color")).toString().remove(QLatin1Char('#')).toUInt(&ok, 16);
        if (ok)
            run.color = RgbColor::fromRgb(rgb);
        run.bold = Globals::stringBool(a.value(QLatin1String("Bold")).toString());
        run.italic = Globals::stringBool(a.value(QLatin1String("Italic")).toString());
        run.underline = Globals::stringBool(a.value(QLatin1String("Underline")).toString());
        run.text = reader.readElementText(QXmlStreamReader::IncludeChildElements);
        styled.runs.append(run);
    }
    // A malformed document gives no runs at all, not the runs read before the error.
    if (reader.hasError())
        styled.runs.clear();
    return styled;
}
