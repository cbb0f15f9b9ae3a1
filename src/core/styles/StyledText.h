#pragma once

#include <QList>
#include <QString>

#include "core/store/RgbColor.h"

// One stretch of styled text with one style.
struct StyleRun {
    QString text;   // line breaks are part of it
    QString font;   // empty: the default font of whatever shows the text
    float size = 0; // points; 0: the default size of whatever shows the text
    RgbColor color; // black by default
    bool bold = false;
    bool italic = false;
    bool underline = false;

    friend bool operator==(const StyleRun &, const StyleRun &) = default;
};

// Styled text as plain data: runs whose texts, joined in order, make the
// whole text. Paragraph attributes are not part of it.
struct StyledText {
    QList<StyleRun> runs;

    QString plainText() const;
    bool isEmpty() const { return runs.isEmpty(); }

    // The runs of a styled-text XML text (XMLStyledText), none when it is empty
    // or not of that form, with what a run leaves open (its font, its size)
    // taken as the report areas' own: Arial, 12 points.
    static StyledText fromXml(const QString &xml);

    friend bool operator==(const StyledText &, const StyledText &) = default;
};
