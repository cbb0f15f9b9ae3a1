#pragma once

#include <QList>
#include <QString>

#include "core/store/RgbColor.h"

// The rendering of a small subset of HTML into plain text with style spans,
// for the HTML-subset text area. A pre-pass turns <br>, paragraphs, lists and
// headings into line breaks; entities become characters; then a scan removes
// one tag at a time from left to right and records, for each recognised
// element, the span of the final text its content covers. There is no style
// stack: an element's span is the length of its content with all markup
// removed, and inner elements are handled by later turns of the scan.
//
// Line breaks in the result are carriage returns (from the markup) and line
// feeds (kept from the input). Positions are 0-based, end excluded.
namespace HtmlSubset {

struct Span {
    int start = 0;
    int end = 0;
    QString value; // heading level, font face, size in points, colour text or link target

    friend bool operator==(const Span &, const Span &) = default;
};

struct Anchor {
    int position = 0;
    QString name;

    friend bool operator==(const Anchor &, const Anchor &) = default;
};

struct Rendering {
    QString text;
    QString title; // the text of the first title element (empty without one)
    QList<Span> bolds;
    QList<Span> italics;
    QList<Span> headers; // value "1", "2" or "3"
    QList<Span> fonts;   // value the face
    QList<Span> colors;  // value the colour text as written
    QList<Span> sizes;   // value the size in whole points
    QList<Span> links;   // value the target
    QList<Anchor> anchors;
    bool hasBody = false;
    RgbColor linkColor{0, 0, 255};
    RgbColor background{255, 255, 255};
    RgbColor textColor{0, 0, 0};
};

// The rendering of html for an area whose base text size is baseSize points.
Rendering Render(const QString &html, int baseSize);

// "#RRGGBB": the first character is dropped, then red is characters 1-2,
// green 3-4 and blue the last two, each read as hexadecimal as far as its
// digits go.
RgbColor ColorFromHex(const QString &text);
// Points for a font size attribute: "+n" and "-n" relative to the base size,
// otherwise n itself.
int GetSizeFromParam(const QString &value, int baseSize);
QString RemoveExcessSpace(const QString &text);
QString ReplaceEntities(const QString &text);
// Removes every tag (a "<" to the next ">"); a "<" without a ">" stays.
QString StripHTML(const QString &text);
// Heading sizes: level 1 24 points, 2 18 points, 3 16 points.
int headerSize(int level);

} // namespace HtmlSubset
