#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One colour theme of the style sheet editor: a name and the colour values of
// its six roles, in the order of their lines.
//
// The themes text: "Theme Name:" opens an entry (text before the first one is
// ignored); an entry with exactly six ":" is accepted; its first line is the
// name, and every further line with a ":" gives one colour, the text after its
// first ":" up to a second ":" or the end of the line.
class cssTheme {
public:
    cssTheme() = default;
    // The theme of one entry's text (after its "Theme Name:").
    explicit cssTheme(const QString &entry);

    QString name;       // as listed: every "&" doubled
    QStringList colors; // CSS values as written

    // The name as it reads (each "&&" back to "&").
    QString displayName() const;
    // Only a theme of exactly six colours can be applied.
    bool isComplete() const { return colors.size() == 6; }

    // The accepted themes of a themes text, in order.
    static QList<cssTheme> LoadThemes(const QString &themesText);
};
