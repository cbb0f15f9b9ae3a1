/*
 * Checks that HtmlSubset::Render turns a small HTML subset into plain text plus position spans for
 * styling, links, anchors, title and body colours, and pins what its colour, size and text helpers
 * return. Spans are {start, end, value}, with end one past the last character and positions
 * counted in the rendered text. Every expectation therefore depends on the exact characters the
 * renderer emits, including the carriage returns it inserts for block elements.
 */
#include <gtest/gtest.h>

#include "core/styles/HtmlSubset.h"

namespace {

using HtmlSubset::Anchor;
using HtmlSubset::Render;
using HtmlSubset::Span;

// The renderer marks line breaks with a lone carriage return, so expected texts are built from
// this character rather than from a line feed.
const QString CR(QChar(13));

TEST(HtmlSubsetTest, SpansOfTheTableOfCases) {
    struct Case {
        const char *html;
        QString text;
        // These default to empty, so a case lists only the span kinds up to the last one it
        // checks. Bold and italic values are empty, a header carries its level, a font its face
        // and a colour its attribute text. A size carries the point size worked out from the base
        // 12: "+2" gives 14, "-2" and small give 10, and an unsigned 3 stays 3.
        QList<Span> bolds = {}, italics = {}, headers = {}, fonts = {}, colors = {}, sizes = {}, links = {};
    };
    // In the h1 case the header span runs from 1 to 8, covering "Head x" and the closing carriage
    // return at index 7. In the image case "[IMAGE: Logo]" runs from 1 to 14 and its src is
    // reported as a link, while an image without alt gets no link.
    const Case cases[] = {
        {"<b>bold</b> and <i>it</i>", "bold and it", {{0, 4, {}}}, {{9, 11, {}}}},
        {"<B>x</B><I>y</i>", "xy", {{0, 1, {}}}, {{1, 2, {}}}},
        // Nesting: each element's span is its content without markup.
        {"<b>a<i>b</i>c</b>", "abc", {{0, 3, {}}}, {{1, 2, {}}}},
        {"<h1>Head <font size=\"12\">x</font></h1>",
         CR + "Head x" + CR,
         {},
         {},
         {{1, 8, "1"}},
         {},
         {},
         {{6, 7, "12"}}},
        {"<font face=\"Times\" size=\"+2\" color=\"#00FF00\">g</font>",
         "g",
         {},
         {},
         {},
         {{0, 1, "Times"}},
         {{0, 1, "#00FF00"}},
         {{0, 1, "14"}}},
        {"<font size=-2>a</font><font size=3>b</font><small>c</small>",
         "abc",
         {},
         {},
         {},
         {},
         {},
         {{0, 1, "10"}, {1, 2, "3"}, {2, 3, "10"}}},
        {"see <a href=\"http://x.org\">site</a>",
         "see site",
         {},
         {},
         {},
         {},
         {},
         {},
         {{4, 8, "http://x.org"}}},
        // An unclosed b styles nothing; a stray closing tag vanishes.
        {"<b>plain</i> text", "plain text"},
        // A b without its own closing tag ends at </body> and consumes it.
        {"<b>x</body> y", "x y", {{0, 1, {}}}},
        // Escaped brackets are text.
        {"&lt;b&gt;no&lt;/b&gt;", "<b>no</b>"},
        {"&amp;lt;", "<"},
        {"a<img alt=Logo src=pic>b<image>",
         "a[IMAGE: Logo]b[IMAGE]",
         {},
         {},
         {},
         {},
         {},
         {},
         {{1, 14, "pic"}}},
    };
    for (const Case &c : cases) {
        const HtmlSubset::Rendering r = Render(QString::fromUtf8(c.html), 12);
        // Each message names the source HTML, so a failing line identifies its case.
        EXPECT_EQ(r.text, c.text) << c.html;
        EXPECT_EQ(r.bolds, c.bolds) << c.html;
        EXPECT_EQ(r.italics, c.italics) << c.html;
        EXPECT_EQ(r.headers, c.headers) << c.html;
        EXPECT_EQ(r.fonts, c.fonts) << c.html;
        EXPECT_EQ(r.colors, c.colors) << c.html;
        EXPECT_EQ(r.sizes, c.sizes) << c.html;
        EXPECT_EQ(r.links, c.links) << c.html;
    }
}

TEST(HtmlSubsetTest, LineBreaksSpacesAndEntities) {
    struct Case {
        const char *html;
        QString text;
    };
    // A carriage return before a line feed is dropped but the feed is kept, space runs collapse
    // and tabs stay. Named entities match only in their exact case and numeric ones stay as
    // written. An &amp; is decoded first and its result decoded again, so "&amp;eacute;" yields é
    // while the copy name stays literal.
    const Case cases[] = {
        {"a<br>b<br/>c", "a" + CR + "bc"},
        {"<p>one</p><p>two</p>", CR + "one" + CR + CR + "two" + CR},
        {"<ul><li>x</li></ul>", CR + CR + QStringLiteral("   \u2022 x") + CR},
        {"a\r\nb   c\td", "a\nb c\td"},
        {"&Eacute;&eacute;&EACUTE;&nbsp;&euro;&#39;",
         QStringLiteral("\u00c9\u00e9&EACUTE;\u00a0\u20ac&#39;")},
        {"&amp;eacute; &amp;copy;", QStringLiteral("\u00e9 &copy;")},
        {"<title>Scores</title>rest", "rest"},
        {"a < b", "a < b"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Render(QString::fromUtf8(c.html), 12).text, c.text) << c.html;
    EXPECT_EQ(Render(QStringLiteral("<TITLE>Scores</TITLE>rest"), 12).title, QStringLiteral("Scores"));
    EXPECT_EQ(Render(QStringLiteral("no title"), 12).title, QString());
}

TEST(HtmlSubsetTest, BodyColoursAndAnchors) {
    const HtmlSubset::Rendering plain = Render(QStringLiteral("x"), 12);
    EXPECT_FALSE(plain.hasBody);
    EXPECT_EQ(plain.background, (RgbColor{255, 255, 255}));
    const HtmlSubset::Rendering dark =
        Render(QStringLiteral("<body bgcolor=\"#000000\" text=\"#FFFFFF\" link=#FF0000>x</body>"), 12);
    EXPECT_TRUE(dark.hasBody);
    EXPECT_EQ(dark.background, (RgbColor{0, 0, 0}));
    EXPECT_EQ(dark.textColor, (RgbColor{255, 255, 255}));
    EXPECT_EQ(dark.linkColor, (RgbColor{255, 0, 0}));
    // A body element without its closing tag counts for nothing.
    EXPECT_FALSE(Render(QStringLiteral("<body bgcolor=#000000>x"), 12).hasBody);

    const HtmlSubset::Rendering anchors =
        Render(QStringLiteral("<a href=\"#top\">up</a> text <a name=\"Top\"></a><a name=x>"), 12);
    // "up text " is eight characters long, so the closed named anchor sits at 8 with its name's
    // case kept, and the unclosed one records nothing.
    EXPECT_EQ(anchors.anchors, (QList<Anchor>{{8, "Top"}}));
    EXPECT_EQ(anchors.links, (QList<Span>{{0, 2, "#top"}}));
}

TEST(HtmlSubsetTest, Helpers) {
    EXPECT_EQ(HtmlSubset::ColorFromHex(QStringLiteral("#FF8000")), (RgbColor{255, 128, 0}));
    // Digits are read in pairs without expanding the short form, so "#F00" gives 240, 0, 0.
    EXPECT_EQ(HtmlSubset::ColorFromHex(QStringLiteral("#F00")), (RgbColor{240, 0, 0}));
    EXPECT_EQ(HtmlSubset::ColorFromHex(QStringLiteral("red")), (RgbColor{237, 0, 237}));
    EXPECT_EQ(HtmlSubset::GetSizeFromParam(QStringLiteral("+2"), 12), 14);
    EXPECT_EQ(HtmlSubset::GetSizeFromParam(QStringLiteral("-2"), 12), 10);
    EXPECT_EQ(HtmlSubset::GetSizeFromParam(QStringLiteral("3"), 12), 3);
    // 12 plus 1.5 gives 13, not 14, and a base of 0 leaves just the offset.
    EXPECT_EQ(HtmlSubset::GetSizeFromParam(QStringLiteral("+1.5"), 12), 13);
    EXPECT_EQ(HtmlSubset::GetSizeFromParam(QStringLiteral("+2"), 0), 2);
    EXPECT_EQ(HtmlSubset::StripHTML(QStringLiteral("<a>b<c>d<e")), QStringLiteral("bd<e"));
    EXPECT_EQ(HtmlSubset::RemoveExcessSpace(QStringLiteral("a     b")), QStringLiteral("a b"));
}

} // namespace
