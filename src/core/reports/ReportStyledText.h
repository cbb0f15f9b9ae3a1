#pragma once

#include <QList>
#include <QString>

#include "core/store/RgbColor.h"

// Styled text as the report headers and footers keep it: runs of text, each
// with a font, a size, a colour and bold, italic and underline flags, stored
// as XML (root "StyledQuestion", one "SectionText" element per run).
struct StyledRun {
    QString text;
    QString font = QStringLiteral("Arial");
    double size = 12;
    RgbColor color;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const StyledRun &) const = default;
};

struct StyledText {
    QList<StyledRun> runs;

    bool isEmpty() const { return runs.isEmpty(); }
    // All runs' texts joined.
    QString plainText() const;
    // The runs of a styled-text XML text; no runs when it is empty or not of
    // that form.
    static StyledText fromXml(const QString &xml);
    bool operator==(const StyledText &) const = default;
};
