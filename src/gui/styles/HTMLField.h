#pragma once

#include <QColor>
#include <QTextEdit>

#include "core/styles/HtmlSubset.h"

// A styled text area that renders a small subset of HTML (see HtmlSubset):
// line breaks, bold, italic, headings, fonts, sizes, colours, underlined link
// text, entities and image placeholders. Links stay live: putting the
// insertion point inside one scrolls to an anchor of the text ("#name") or
// raises LinkClicked with the target.
class HTMLField : public QTextEdit {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HTMLField)

public:
    explicit HTMLField(QWidget *parent = nullptr);

    // Replaces the whole contents, styles and colours by the rendering of html.
    void Render(const QString &html);
    // Plain base style, no spans, no text.
    void ClearAll();

    // The spans of the last rendering.
    const HtmlSubset::Rendering &spans() const { return spans_; }
    QColor linkColor() const { return linkColor_; }

signals:
    void GotTitle(const QString &title);
    void LinkClicked(const QString &target);

private:
    void DoStyles();
    void Event_SelChange();
    void scrollToPosition(int position);

    HtmlSubset::Rendering spans_;
    QColor linkColor_ = Qt::black;
    bool nowRendering = false;
};
