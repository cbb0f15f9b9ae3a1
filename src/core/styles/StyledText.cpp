/*
 * Joins run texts into plain text and builds styled text from XML, giving each run with an empty
 * font Arial and each run with a size of 0 or less 12 points.
 */
#include "core/styles/StyledText.h"

#include "core/styles/XMLStyledText.h"

QString StyledText::plainText() const {
    QString out;
    for (const StyleRun &run : runs)
        out += run.text;
    return out;
}

StyledText StyledText::fromXml(const QString &xml) {
    StyledText text = XMLStyledText::LoadStyleFromString(xml).value_or(StyledText());
    for (StyleRun &run : text.runs) {
        if (run.font.isEmpty())
            run.font = QStringLiteral("Arial");
        if (run.size <= 0)
            run.size = 12;
    }
    return text;
}
