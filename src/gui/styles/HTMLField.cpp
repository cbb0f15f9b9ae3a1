/*
 * Shows a rendering of an HTML subset in a plain-text QTextEdit. Render turns the HTML into plain
 * text plus lists of spans, then DoStyles lays character formats over that text at each span. The
 * spans stay in spans_ so cursor moves can be matched against link spans: a link starting with "#"
 * scrolls to the matching anchor, and any other link emits LinkClicked. nowRendering is set while
 * Render runs, so cursor changes from setPlainText and setTextCursor do not emit LinkClicked.
 */
#include "gui/styles/HTMLField.h"

#include <QScrollBar>
#include <QTextCursor>

namespace {

QColor qColor(RgbColor c) {
    return QColor(c.red, c.green, c.blue);
}

} // namespace

HTMLField::HTMLField(QWidget *parent) : QTextEdit(parent) {
    setObjectName(QStringLiteral("HTMLField"));
    // Pasted or inserted rich text is refused, so formatting comes only from the spans.
    setAcceptRichText(false);
    connect(this, &QTextEdit::cursorPositionChanged, this, &HTMLField::Event_SelChange);
}

void HTMLField::ClearAll() {
    QTextCursor all(document());
    all.select(QTextCursor::Document);
    // Resets the character format of all text and drops the stored spans before the text itself is
    // cleared.
    all.setCharFormat(QTextCharFormat());
    spans_ = HtmlSubset::Rendering();
    clear();
}

void HTMLField::Render(const QString &html) {
    nowRendering = true;
    setUpdatesEnabled(false);
    // When the font has no point size, for example one set in pixels, 0 is passed as the base
    // size.
    const int baseSize = font().pointSize() > 0 ? font().pointSize() : 0;
    HtmlSubset::Rendering rendering = HtmlSubset::Render(html, baseSize);
    // The title is emitted before the old contents are cleared.
    emit GotTitle(rendering.title);
    ClearAll();
    spans_ = std::move(rendering);
    QString text = spans_.text;
    // Carriage returns become newlines so that setPlainText treats each one as a paragraph break.
    text.replace(u'\r', u'\n');
    setPlainText(text);
    linkColor_ = qColor(spans_.linkColor);
    QPalette colors = palette();
    colors.setColor(QPalette::Base, qColor(spans_.background));
    colors.setColor(QPalette::Text, qColor(spans_.textColor));
    setPalette(colors);
    DoStyles();
    verticalScrollBar()->setValue(0);
    QTextCursor start(document());
    setTextCursor(start);
    setUpdatesEnabled(true);
    // A rendered area is shown, also one that was hidden before.
    show();
    nowRendering = false;
}

void HTMLField::DoStyles() {
    // characterCount includes the final paragraph separator, so subtracting one gives the last
    // valid cursor position.
    const int last = document()->characterCount() - 1;
    const auto apply = [&](const QList<HtmlSubset::Span> &spans, const auto &formatFor) {
        for (const HtmlSubset::Span &span : spans) {
            QTextCursor cursor(document());
            // Clamping keeps spans that run past the end of the text from moving the cursor out of
            // range.
            cursor.setPosition(qBound(0, span.start, last));
            cursor.setPosition(qBound(0, span.end, last), QTextCursor::KeepAnchor);
            // Formats are merged, not set, so overlapping spans combine, for example bold text
            // inside a colored span.
            cursor.mergeCharFormat(formatFor(span));
        }
    };
    apply(spans_.bolds, [](const HtmlSubset::Span &) {
        QTextCharFormat f;
        f.setFontWeight(QFont::Bold);
        return f;
    });
    apply(spans_.italics, [](const HtmlSubset::Span &) {
        QTextCharFormat f;
        f.setFontItalic(true);
        return f;
    });
    apply(spans_.headers, [](const HtmlSubset::Span &span) {
        QTextCharFormat f;
        f.setFontWeight(QFont::Bold);
        f.setFontPointSize(HtmlSubset::headerSize(span.value.toInt()));
        return f;
    });
    apply(spans_.fonts, [](const HtmlSubset::Span &span) {
        QTextCharFormat f;
        f.setFontFamilies(QStringList{span.value});
        return f;
    });
    apply(spans_.sizes, [](const HtmlSubset::Span &span) {
        QTextCharFormat f;
        const int size = span.value.toInt();
        // A size that is not a positive number leaves the font size unchanged.
        if (size > 0)
            f.setFontPointSize(size);
        return f;
    });
    apply(spans_.colors, [](const HtmlSubset::Span &span) {
        QTextCharFormat f;
        f.setForeground(qColor(HtmlSubset::ColorFromHex(span.value)));
        return f;
    });
    // Links are applied last, so their color overrides a color span on the same text.
    apply(spans_.links, [this](const HtmlSubset::Span &) {
        QTextCharFormat f;
        f.setForeground(linkColor_);
        f.setFontUnderline(true);
        return f;
    });
}

void HTMLField::scrollToPosition(int position) {
    QTextCursor cursor(document());
    cursor.setPosition(qBound(0, position, document()->characterCount() - 1));
    const QRect line = cursorRect(cursor);
    QScrollBar *bar = verticalScrollBar();
    // cursorRect is in viewport coordinates, so adding its top to the current scroll value brings
    // that line to the top.
    bar->setValue(bar->value() + line.top());
}

void HTMLField::Event_SelChange() {
    const int at = textCursor().selectionStart();
    for (const HtmlSubset::Span &link : std::as_const(spans_.links)) {
        // Both ends are inclusive, so a cursor just after a link's last character still counts as
        // on the link.
        if (at < link.start || at > link.end)
            continue;
        // Anchor names match without regard to letter case, and every matching anchor queues its
        // own scroll.
        if (link.value.startsWith(u'#')) {
            // After the area has shown the insertion point, so that the anchor's line stays on top.
            for (const HtmlSubset::Anchor &anchor : std::as_const(spans_.anchors))
                if (QString(u'#' + anchor.name).compare(link.value, Qt::CaseInsensitive) == 0)
                    QMetaObject::invokeMethod(
                        this, [this, at = anchor.position] { scrollToPosition(at); }, Qt::QueuedConnection);
        } else if (!nowRendering) {
            // Emitted once for each link span that covers the position, so overlapping links each
            // emit.
            emit LinkClicked(link.value);
        }
    }
}
