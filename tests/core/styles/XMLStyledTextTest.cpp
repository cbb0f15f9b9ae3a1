/*
 * Pins the XML form of styled text: a declaration, then a root element holding one SectionText per
 * run. Each SectionText carries Font, Size, Color, Bold, Italic and Underline attributes, with the
 * run's text in CDATA. XMLStyledText::ToString writes this form and leaves out Font when it
 * matches the default font passed in. LoadStyleFromString reads it back into runs, or returns
 * nothing when the XML is malformed or yields no run. The helpers convert colours to six hex
 * digits and booleans to English words.
 */
#include <gtest/gtest.h>

#include "core/styles/XMLStyledText.h"

namespace {

const QString kDeclaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

// The defaults give a black, 12-point, plain run with no font; the arguments follow StyleRun's
// field order.
StyleRun run(const QString &text, const QString &font = QString(), float size = 12, RgbColor color = {},
             bool bold = false, bool italic = false, bool underline = false) {
    return StyleRun{text, font, size, color, bold, italic, underline};
}

// Prepends the declaration, so the cases can hold just the elements.
std::optional<StyledText> read(const QString &body) {
    return XMLStyledText::LoadStyleFromString(kDeclaration + body);
}

TEST(XMLStyledTextTest, TheBuiltInHeaderIsStoredExactlyAndReadsBack) {
    const QString header = XMLStyledText::defaultReportHeader();
    EXPECT_EQ(header,
              QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><StyledQuestion><SectionText "
                             "Font=\"Arial\" Size=\"18\" Color=\"000080\" Bold=\"true\" Italic=\"false\" "
                             "Underline=\"false\"><![CDATA[Report Title]]></SectionText></StyledQuestion>"));
    const auto styled = XMLStyledText::LoadStyleFromString(header);
    ASSERT_TRUE(styled);
    ASSERT_EQ(styled->runs.size(), 1);
    EXPECT_EQ(styled->runs.first(),
              run(QStringLiteral("Report Title"), QStringLiteral("Arial"), 18, RgbColor{0, 0, 0x80}, true));
    // Written back with the default font "Arial": the same document without Font.
    QString withoutFont = header;
    withoutFont.remove(QStringLiteral("Font=\"Arial\" "));
    // Only Font is dropped; the header's other attributes and its CDATA survive unchanged.
    EXPECT_EQ(XMLStyledText::ToString(*styled, QStringLiteral("Arial")), withoutFont);

    const auto footer = XMLStyledText::LoadStyleFromString(XMLStyledText::defaultReportFooter());
    ASSERT_TRUE(footer);
    EXPECT_EQ(footer->runs,
              QList<StyleRun>{run(QStringLiteral("Report Footer"), QStringLiteral("Arial"), 10)});
}

TEST(XMLStyledTextTest, WritesEachRunWithItsAttributesInOrder) {
    StyledText text;
    text.runs << run(QStringLiteral("Scores "), QStringLiteral("Times"), 10.5f, RgbColor{255, 8, 0}, false,
                     true)
              << run(QStringLiteral("<&\"'>"), QStringLiteral("arial"), 9, RgbColor{}, false, false, true);
    // Size is written without trailing zeros (10.5, 9) and Color as upper-case hex with no #.
    // Markup characters inside CDATA are not escaped. The second run's "arial" is left out because
    // it matches the default in another letter case.
    EXPECT_EQ(XMLStyledText::ToString(text, QStringLiteral("Arial")),
              kDeclaration +
                  QStringLiteral("<StyledQuestion>"
                                 "<SectionText Font=\"Times\" Size=\"10.5\" Color=\"FF0800\" "
                                 "Bold=\"false\" Italic=\"true\" Underline=\"false\"><![CDATA[Scores ]]>"
                                 "</SectionText>"
                                 "<SectionText Size=\"9\" Color=\"000000\" Bold=\"false\" "
                                 "Italic=\"false\" Underline=\"true\"><![CDATA[<&\"'>]]></SectionText>"
                                 "</StyledQuestion>"));
}

TEST(XMLStyledTextTest, AnyTextSurvivesAWriteAndARead) {
    // Covers texts that end or nest a CDATA section, line breaks of every kind, control
    // characters, unpaired surrogates, a character beyond the BMP and bare spaces; each must read
    // back unchanged.
    const QString texts[] = {
        QStringLiteral("a]]>b"),
        QStringLiteral("]]>"),
        QStringLiteral("]]]]>>"),
        QStringLiteral("line\rbreak\r\nand\nfeed"),
        QStringLiteral("tab\there \x01\x02\x1f\x0b\x0c end"),
        QString(QChar(0xD800)) + QStringLiteral("lone") + QChar(0xFFFE),
        QStringLiteral("\u00e9\u4e2d \U0001F3C0"),
        QStringLiteral("<![CDATA[nested]]>"),
        QStringLiteral("   "),
    };
    for (const QString &t : texts) {
        StyledText text;
        // The second run has no font and checks that the writer's handling of the first run leaves
        // the run count at two.
        text.runs << run(t, QStringLiteral("Helvetica"), 12) << run(QStringLiteral("x"), QString(), 14);
        const QString xml = XMLStyledText::ToString(text, QStringLiteral("Arial"));
        const auto back = XMLStyledText::LoadStyleFromString(xml);
        ASSERT_TRUE(back) << qPrintable(xml);
        EXPECT_EQ(back->runs.first().text, t) << qPrintable(xml);
        EXPECT_EQ(back->runs.size(), 2);
    }
}

TEST(XMLStyledTextTest, ReadsWhatTheFormatAllows) {
    struct Case {
        const char *body;
        int runs; // -1: none
        StyleRun first;
    };
    // Size takes the leading number and ignores a unit suffix. A missing attribute leaves size 0,
    // an empty font, black and plain. Only "true", in any letter case, reads as true. Colour
    // digits are read two at a time from the start, and a pair that isn't hex gives 0, so "zz8000"
    // yields 0, 128, 0.
    const Case cases[] = {
        // Any root name; SectionText in any letter case.
        {"<Other><sectiontext Size=\"12\"><![CDATA[a]]></sectiontext></Other>", 1, run("a")},
        // Only Size: empty font, black, plain.
        {"<StyledQuestion><SectionText Size=\"14.5pt\">x</SectionText></StyledQuestion>", 1,
         run("x", "", 14.5f)},
        // Bold TRUE reads true; 1 and yes read false.
        {"<R><SectionText Bold=\"TRUE\" Italic=\"1\" Underline=\"yes\">b</SectionText></R>", 1,
         run("b", "", 0, {}, true)},
        // Two-character colour: pure red; a leading # spoils the red pair.
        {"<R><SectionText Color=\"FF\">c</SectionText></R>", 1, run("c", "", 0, {255, 0, 0})},
        {"<R><SectionText Color=\"#FF0000\">c</SectionText></R>", 1, run("c", "", 0, {0, 240, 0})},
        {"<R><SectionText Color=\"zz8000\">c</SectionText></R>", 1, run("c", "", 0, {0, 128, 0})},
        // Every child text counts; other elements and nested SectionText are skipped.
        {"<R><SectionText>a<![CDATA[b]]>&amp;<x>skipped</x>c</SectionText><Note>n</Note></R>", 1,
         run("ab&c", "", 0)},
        // An empty element adds no run; only such elements: none.
        {"<R><SectionText Size=\"9\"/><SectionText Size=\"9\"></SectionText></R>", -1, {}},
        {"<R/>", -1, {}},
        {"<R><SectionText>a</SectionText>", -1, {}}, // not well-formed
        {"not xml", -1, {}},
    };
    // A negative run count marks XML that must read as no value.
    for (const Case &c : cases) {
        const auto styled = read(QString::fromUtf8(c.body));
        if (c.runs < 0) {
            EXPECT_FALSE(styled) << c.body;
            continue;
        }
        ASSERT_TRUE(styled) << c.body;
        EXPECT_EQ(styled->runs.size(), c.runs) << c.body;
        EXPECT_EQ(styled->runs.first(), c.first) << c.body;
    }
    EXPECT_FALSE(XMLStyledText::LoadStyleFromString(QString()));
}

TEST(XMLStyledTextTest, AnEmptyTextIsStoredAsTheEmptyString) {
    // An empty text and a text whose only run is empty both write the empty string. Reading that
    // string gives no value, so a cleared text comes back as nothing rather than as an empty run.
    EXPECT_EQ(XMLStyledText::ToString(StyledText{}, QStringLiteral("Arial")), QString());
    StyledText cleared;
    cleared.runs << run(QString(), QStringLiteral("Arial"), 12);
    EXPECT_EQ(XMLStyledText::ToString(cleared, QStringLiteral("Arial")), QString());
    EXPECT_FALSE(
        XMLStyledText::LoadStyleFromString(XMLStyledText::ToString(cleared, QStringLiteral("Arial"))));
}

TEST(XMLStyledTextTest, ColourAndBooleanHelpers) {
    // xmlHexPad left-pads to two digits, and an empty string gives 00; englishStringToBoolean
    // ignores letter case but needs the whole word.
    EXPECT_EQ(XMLStyledText::xmlHexPad(QString()), QStringLiteral("00"));
    EXPECT_EQ(XMLStyledText::xmlHexPad(QStringLiteral("8")), QStringLiteral("08"));
    EXPECT_EQ(XMLStyledText::xmlHexPad(QStringLiteral("80")), QStringLiteral("80"));
    EXPECT_EQ(XMLStyledText::xmlColorToString(RgbColor{0, 0, 128}), QStringLiteral("000080"));
    EXPECT_EQ(XMLStyledText::xmlColorToString(RgbColor{171, 205, 239}), QStringLiteral("ABCDEF"));
    EXPECT_EQ(XMLStyledText::stringToColor(QStringLiteral("abcdef")), (RgbColor{171, 205, 239}));
    EXPECT_EQ(XMLStyledText::booleanToEnglishString(true), QStringLiteral("true"));
    EXPECT_TRUE(XMLStyledText::englishStringToBoolean(QStringLiteral("True")));
    EXPECT_FALSE(XMLStyledText::englishStringToBoolean(QStringLiteral("truee")));
}

} // namespace
