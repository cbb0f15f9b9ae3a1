/*
 * Splits a themes text into entries at "Theme Name:" after turning every line end into a carriage
 * return, and turns each entry with exactly six colons into a name and its colour values.
 */
#include "core/styles/cssTheme.h"

cssTheme::cssTheme(const QString &entry) {
    const QStringList lines = entry.split(QChar(13));
    name = lines.first().trimmed();
    // displayName undoes this doubling.
    name.replace(QLatin1String("&"), QLatin1String("&&"));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (line.contains(u':'))
            colors << line.section(u':', 1, 1).trimmed();
    }
}

QString cssTheme::displayName() const {
    QString out = name;
    out.replace(QLatin1String("&&"), QLatin1String("&"));
    return out;
}

QList<cssTheme> cssTheme::LoadThemes(const QString &themesText) {
    QString text = themesText;
    text.replace(QLatin1String("\r\n"), QString(QChar(13)));
    text.replace(QChar(10), QChar(13));
    QStringList pieces = text.split(QLatin1String("Theme Name:"));
    // Drops the text before the first marker; without any marker the only piece is removed and no
    // theme results.
    pieces.removeFirst();
    QList<cssTheme> themes;
    for (const QString &piece : pieces)
        if (piece.count(u':') == 6)
            themes.append(cssTheme(piece));
    return themes;
}
