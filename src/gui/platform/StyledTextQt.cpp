/*
 * Converts between StyledText runs and a QTextDocument. setStyledText clears the document, then
 * inserts each run's text with a character format built from that run. Before inserting, it turns
 * CR and CRLF into line feeds, which insertText makes into paragraph breaks. styledText walks the
 * blocks and their fragments. It rebuilds each run from a fragment's format resolved against the
 * document's default font, merges neighbours of equal style, and puts each block break back as a
 * line feed.
 */
#include "gui/platform/StyledTextQt.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace StyledTextQt {

namespace {

QTextCharFormat formatOf(const StyleRun &run) {
    QTextCharFormat format;
    // An empty font name, or a size of 0 or less, sets nothing, so the document's own font shows
    // through.
    if (!run.font.isEmpty())
        format.setFontFamilies(QStringList{run.font});
    if (run.size > 0)
        format.setFontPointSize(run.size);
    format.setForeground(QColor(run.color.red, run.color.green, run.color.blue));
    format.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(run.italic);
    format.setFontUnderline(run.underline);
    return format;
}

StyleRun runOf(const QTextCharFormat &format, const QFont &defaultFont) {
    StyleRun run;
    // resolve fills the properties a fragment left unset from the default font, so a fragment
    // without a family reads back the default family.
    const QFont font = format.font().resolve(defaultFont);
    run.font = font.family();
    // A pixel-sized font reports a point size of -1, which becomes 0 here.
    run.size = float(font.pointSizeF() > 0 ? font.pointSizeF() : 0);
    // A fragment with no foreground of its own reads as black.
    const QColor color =
        format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color() : QColor(Qt::black);
    run.color = RgbColor{color.red(), color.green(), color.blue()};
    run.bold = font.bold();
    run.italic = font.italic();
    run.underline = font.underline();
    return run;
}

bool sameStyle(const StyleRun &a, const StyleRun &b) {
    return a.font == b.font && a.size == b.size && a.color == b.color && a.bold == b.bold &&
           a.italic == b.italic && a.underline == b.underline;
}

} // namespace

void setStyledText(QTextDocument *document, const std::optional<StyledText> &text) {
    document->clear();
    if (!text)
        return;
    QTextCursor cursor(document);
    for (const StyleRun &run : text->runs) {
        QString body = run.text;
        // CRLF is replaced before a lone CR, so "a\r\nb" gives one break, not two.
        body.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        body.replace(u'\r', u'\n');
        cursor.insertText(body, formatOf(run));
    }
}

void setStyledText(QTextEdit *area, const std::optional<StyledText> &text) {
    setStyledText(area->document(), text);
}

StyledText styledText(const QTextDocument *document) {
    StyledText out;
    const QFont defaultFont = document->defaultFont();
    QString breaks; // line breaks not yet given to a run
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        // Each block after the first follows a paragraph break, which is held in breaks until the
        // next fragment takes it.
        if (block != document->begin())
            breaks += u'\n';
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            StyleRun run = runOf(fragment.charFormat(), defaultFont);
            run.text = fragment.text();
            run.text.replace(QChar::LineSeparator, u'\n');
            // With equal style the held breaks and the text join the last run, so bold "ab" and
            // bold "cd" in two blocks become the single run "ab\ncd".
            if (!out.runs.isEmpty() && sameStyle(out.runs.last(), run)) {
                out.runs.last().text += breaks + run.text;
            } else {
                // Otherwise the held breaks end the previous run, or open the first run after
                // leading empty blocks; bold "ab" then plain "cd" gives "ab\n" and "cd".
                if (out.runs.isEmpty())
                    run.text.prepend(breaks);
                else
                    out.runs.last().text += breaks;
                out.runs.append(run);
            }
            breaks.clear();
        }
    }
    // Breaks left over come from trailing empty blocks; a document of empty blocks only yields one
    // run of line feeds, styled from the first block's format.
    if (!breaks.isEmpty()) {
        if (out.runs.isEmpty()) {
            StyleRun run = runOf(document->begin().charFormat(), defaultFont);
            run.text = breaks;
            out.runs.append(run);
        } else {
            out.runs.last().text += breaks;
        }
    }
    return out;
}

} // namespace StyledTextQt
