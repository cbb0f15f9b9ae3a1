/*
 * Checks the style sheet engine. LoadStylesFromText cuts CSS into rules, each with a comment, a
 * selector and parallel lists of properties and values. SaveStylesToString writes the rules in one
 * fixed layout, and the edit methods change rules by selector or by position. The tests hold that
 * the shipped sheets and any written sheet read back equal, and that text the model cannot hold is
 * kept as it reads. They also cover how colour values are parsed and written.
 */
#include <gtest/gtest.h>

#include "core/resources/ResourceText.h"
#include "core/styles/CSSengine.h"

namespace {

// Builds a rule for comparison; properties and values are parallel lists, one entry for each
// declaration.
StyleClass rule(const QString &comment, const QString &name, const QStringList &properties,
                const QStringList &values) {
    StyleClass s;
    s.comment = comment;
    s.name = name;
    s.properties = properties;
    s.values = values;
    return s;
}

// Parses the text with a fresh engine and returns only the rules.
QList<StyleClass> read(const QString &text) {
    CSSengine engine;
    engine.LoadStylesFromText(text);
    return engine.styles;
}

TEST(CSSengineTest, WritesTheFixedForm) {
    CSSengine engine;
    engine.styles << rule("Pool title", ".title", {"color", "background-color"}, {"#FFFFFF", "#1F4E79"})
                  << rule(QString(), "a:hover", {}, {});
    EXPECT_EQ(engine.SaveStylesToString(), QStringLiteral("/* Pool title */\n"
                                                          ".title {\n"
                                                          "\tcolor: #FFFFFF;\n"
                                                          "\tbackground-color: #1F4E79;\n"
                                                          "}\n"
                                                          "/*  */\n"
                                                          "a:hover {\n"
                                                          "}\n"));
    // No rules give an empty text, and an empty text gives no rules.
    EXPECT_EQ(CSSengine().SaveStylesToString(), QString());
    EXPECT_TRUE(read(QString()).isEmpty());
}

TEST(CSSengineTest, TheShippedSheetsReadAndWriteBackByteForByte) {
    for (const QString &sheet :
         {Resources::_x_MasterStyles1::MasterStyles1(), Resources::_x_BracketStyles1::BracketStyles1()}) {
        ASSERT_FALSE(sheet.isEmpty());
        CSSengine engine;
        engine.LoadStylesFromText(sheet);
        // More than five rules shows the sheet was really parsed, not just carried through as
        // unread text.
        EXPECT_GT(engine.styles.size(), 5);
        // The shipped sheets are already in the fixed layout, so writing them must give them back
        // unchanged.
        EXPECT_EQ(engine.SaveStylesToString(), sheet);
    }
}

TEST(CSSengineTest, ReadsRules) {
    struct Case {
        const char *text;
        QList<StyleClass> rules;
    };
    // Each case gives source text and the rules it must read as; comments lose the blanks around
    // them.
    const Case cases[] = {
        {"a{color:red;}", {rule("", "a", {"color"}, {"red"})}},
        {"/*x*/ p { margin: 0; }", {rule("x", "p", {"margin"}, {"0"})}},
        // A comment between two rules belongs to the one after it.
        {"a { b: 1; }\n/* second */\np { c: 2; }",
         {rule("", "a", {"b"}, {"1"}), rule("second", "p", {"c"}, {"2"})}},
        // Blanks collapse, line ends and TABs go.
        {"td ,\n th {\n\tpadding:  2px\t 6px ;\n}", {rule("", "td , th", {"padding"}, {"2px 6px"})}},
        // Duplicates stay.
        {"a { color: red; color: blue; } a { x: y; }",
         {rule("", "a", {"color", "color"}, {"red", "blue"}), rule("", "a", {"x"}, {"y"})}},
        // The last declaration without ";" loses only the brace.
        {"a { color: red }", {rule("", "a", {"color"}, {"red"})}},
        // A field without ":" keeps the rest of the rule.
        {"a { bogus; color: red; }", {rule("", "a", {"bogus", "color"}, {"", "red"})}},
        // Values keep their ":" and the ";" inside quotes or parentheses.
        {"b { background: url(http://x.org/a;b.png) no-repeat; content: \"a;b\"; }",
         {rule("", "b", {"background", "content"}, {"url(http://x.org/a;b.png) no-repeat", "\"a;b\""})}},
        // A brace inside a comment opens nothing.
        {"/* { not a rule } */ h1 { font-size: 2em; }",
         {rule("{ not a rule }", "h1", {"font-size"}, {"2em"})}},
        // Text before the comment stays with the selector.
        {"@import url(\"x.css\"); /* c */ body { margin: 0; }",
         {rule("c", "@import url(\"x.css\"); body", {"margin"}, {"0"})}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(read(QString::fromUtf8(c.text)), c.rules) << c.text;
}

TEST(CSSengineTest, KeepsWhatItCannotModel) {
    const QString text =
        QStringLiteral("/* Page */\nbody {\n\tmargin: 0;\n}\n"
                       "/* Print */\n@media print {\n  .noprint { display: none; }\n  a { color: "
                       "black }\n}\n"
                       "/* the end */\n@charset \"utf-8\";\n");
    CSSengine engine;
    engine.LoadStylesFromText(text);
    // The @media block counts as one rule, marked isBlock, with the text before its brace as its
    // name and the comment before it as its comment.
    ASSERT_EQ(engine.styles.size(), 2);
    EXPECT_TRUE(engine.styles.at(1).isBlock);
    EXPECT_EQ(engine.styles.at(1).name, QStringLiteral("@media print"));
    EXPECT_EQ(engine.styles.at(1).comment, QStringLiteral("Print"));
    // Text after the last rule is kept, with its line ends removed.
    EXPECT_EQ(engine.trailingText, QStringLiteral("/* the end */@charset \"utf-8\";"));
    // Written with the model's line ends; the block and the end as read.
    const QString written =
        QStringLiteral("/* Page */\nbody {\n\tmargin: 0;\n}\n"
                       "/* Print */\n@media print { .noprint { display: none; } a { color: "
                       "black }}\n"
                       "/* the end */@charset \"utf-8\";");
    EXPECT_EQ(engine.SaveStylesToString(), written);
    // Themes and edits pass over a block.
    engine.ReplaceStyleValue(QStringLiteral("@media print"), QStringLiteral("display"), QStringLiteral("x"));
    engine.AddProperty(1, QStringLiteral("p"), QStringLiteral("v"));
    // Neither edit reached the block, so the written text is unchanged.
    EXPECT_EQ(engine.SaveStylesToString(), written);
    CSSengine again;
    again.LoadStylesFromText(written);
    // Reading the written form gives the same rules, the block included.
    EXPECT_EQ(again.styles, engine.styles);
    EXPECT_EQ(again.SaveStylesToString(), written);
    // A rule that never closes stays as it reads.
    engine.LoadStylesFromText(QStringLiteral("a { b: c; }\np { color: red;"));
    EXPECT_EQ(engine.styles.size(), 1);
    // The one complete rule is rewritten in the fixed layout, and the unclosed rule follows as
    // trailing text.
    EXPECT_EQ(engine.SaveStylesToString(), QStringLiteral("/*  */\na {\n\tb: c;\n}\np { color: red;"));
    // Line ends go before the text is cut into rules, so what they join reads the same again.
    engine.LoadStylesFromText(QStringLiteral("/* c *\n/ a { b: c; } */ d { e: f; }"));
    ASSERT_EQ(engine.styles.size(), 2);
    EXPECT_EQ(engine.styles.at(1).name, QStringLiteral("*/ d"));
    const QString once = engine.SaveStylesToString();
    again.LoadStylesFromText(once);
    // A second read and write gives the same text as the first.
    EXPECT_EQ(again.SaveStylesToString(), once);
}

TEST(CSSengineTest, AWrittenSheetReadsBackEqual) {
    CSSengine engine;
    // The values hold ";" inside url(...) and a quoted font name.
    engine.styles << rule("c1", "a:hover", {"color", "border"}, {"#000", "1px solid #FF0000"})
                  << rule(QString(), "table.sortable a.tableheadings", {"background", "font"},
                          {"url(data:image/png;base64,AAAA)", "12px/1.5 \"Times New Roman\""});
    const QString written = engine.SaveStylesToString();
    CSSengine again;
    again.LoadStylesFromText(written);
    EXPECT_EQ(again.styles, engine.styles);
    EXPECT_EQ(again.SaveStylesToString(), written);
}

TEST(CSSengineTest, StripOthers) {
    // TABs are removed outright, not turned into blanks.
    EXPECT_EQ(CSSengine::StripOthers(QStringLiteral("a\tb")), QStringLiteral("ab"));
    // Runs of blanks shrink before TABs go, so a TAB between two blanks leaves both blanks.
    EXPECT_EQ(CSSengine::StripOthers(QStringLiteral("a \t b")), QStringLiteral("a  b"));
    // Four blanks become one, and CR, LF and character 3 are removed.
    EXPECT_EQ(CSSengine::StripOthers(QStringLiteral("a    b\r\n\x03")), QStringLiteral("a b"));
    EXPECT_EQ(CSSengine::GetStyleProperty(QStringLiteral(" color : red ")), QStringLiteral("color"));
    EXPECT_EQ(CSSengine::GetStyleValue(QStringLiteral("color : red ")), QStringLiteral("red"));
    // A text without ":" has no value.
    EXPECT_EQ(CSSengine::GetStyleValue(QStringLiteral("bogus")), QString());
}

TEST(CSSengineTest, EditsByPosition) {
    CSSengine engine;
    engine.LoadStylesFromText(QStringLiteral("td { color: red; color: blue; }\nTD { color: green; }"));
    // The selector must match exactly, so TD is left alone. The property matches in any case, and
    // of the two color declarations only the later one changes.
    engine.ReplaceStyleValue(QStringLiteral("td"), QStringLiteral("COLOR"), QStringLiteral("black"));
    EXPECT_EQ(engine.styles.at(0).values, (QStringList{"red", "black"}));
    EXPECT_EQ(engine.styles.at(1).values, QStringList{"green"});
    engine.ReplaceStyleValue(QStringLiteral("th"), QStringLiteral("color"), QStringLiteral("x"));
    // An unknown selector or property adds nothing.
    engine.ReplaceStyleValue(QStringLiteral("td"), QStringLiteral("margin"), QStringLiteral("x"));
    EXPECT_EQ(engine.styles.at(0).properties.size(), 2);

    // AddStyle appends an empty rule with the given selector.
    engine.AddStyle(QStringLiteral("[Style Name]"));
    EXPECT_EQ(engine.styleNames(), (QStringList{"td", "TD", "[Style Name]"}));
    engine.AddProperty(2, QStringLiteral("color"), QStringLiteral("red"));
    // AddProperty appends even when the property is already there.
    engine.AddProperty(2, QStringLiteral("color"), QStringLiteral("blue"));
    EXPECT_EQ(engine.styleProperties(2).size(), 2);
    // Indices give the rule's position and then the declaration's, both counted from 0.
    engine.ChangePropertyValue(2, 0, QStringLiteral("#FFF"));
    engine.DeleteProperty(2, 1);
    EXPECT_EQ(engine.styleProperties(2), (QList<QPair<QString, QString>>{{"color", "#FFF"}}));
    // Deleting rule 0 moves the other rules down one place.
    engine.DeleteStyle(0);
    EXPECT_EQ(engine.styleNames(), (QStringList{"TD", "[Style Name]"}));
    // Positions that do not exist change nothing and show nothing.
    engine.DeleteStyle(5);
    engine.DeleteProperty(0, 7);
    engine.ChangePropertyValue(-1, 0, QStringLiteral("x"));
    EXPECT_TRUE(engine.styleProperties(9).isEmpty());
    EXPECT_EQ(engine.styles.size(), 2);
    engine.DeleteStyle(0);
    engine.DeleteStyle(0);
    EXPECT_TRUE(engine.styleNames().isEmpty());
}

TEST(CSSengineTest, ColourValues) {
    // ValueType is 1 when the value holds a hex colour anywhere in it, and 0 otherwise.
    EXPECT_EQ(CSSengine::ValueType(QStringLiteral("#fff")), 1);
    EXPECT_EQ(CSSengine::ValueType(QStringLiteral("1px solid #000000")), 1);
    EXPECT_EQ(CSSengine::ValueType(QStringLiteral("12px")), 0);
    // Each channel becomes two upper-case hex digits, with leading zeros kept.
    EXPECT_EQ(CSSengine::ColorToHtmlHex(RgbColor{255, 128, 0}), QStringLiteral("#FF8000"));
    EXPECT_EQ(CSSengine::ColorToHtmlHex(RgbColor{0, 0, 5}), QStringLiteral("#000005"));
    struct Case {
        const char *text;
        RgbColor color;
    };
    // With three digits each digit is doubled: F80 gives 0xFF, 0x88 (136) and 0x00. A colour after
    // other words is still found, and a value with no hex reads as black.
    const Case cases[] = {
        {"#FF8000", {255, 128, 0}},           {"#ff8000", {255, 128, 0}}, {"#F80", {255, 136, 0}},
        {"1px solid #1F4E79", {31, 78, 121}}, {"#FF", {0, 0, 255}},       {"none", {0, 0, 0}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CSSengine::HtmlHexToColor(QString::fromUtf8(c.text)), c.color) << c.text;
    // The picker replaces the colour and nothing else.
    EXPECT_EQ(CSSengine::ReplaceColorToken(QStringLiteral("1px solid #000000"), RgbColor{255, 0, 0}),
              QStringLiteral("1px solid #FF0000"));
    // Text after the colour stays too, and the new colour is written as six upper-case digits.
    EXPECT_EQ(CSSengine::ReplaceColorToken(QStringLiteral("#abc !important"), RgbColor{0, 0, 255}),
              QStringLiteral("#0000FF !important"));
}

} // namespace
