/*
 * Tests that styled text travels between the StyledText run model and a QTextEdit in both
 * directions, and that HTMLField renders a small HTML subset. The HTMLField tests check that it
 * reports the page title, reports link activation when the insertion point enters a link, shows
 * itself when it was hidden, applies body colours to its palette and scrolls to in-page anchors.
 * The formatAt helper reads the character format at a document position for every check.
 */
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

#include "core/styles/XMLStyledText.h"
#include "gui/platform/StyledTextQt.h"
#include "gui/styles/HTMLField.h"

namespace {

// QTextCursor::charFormat gives the format of the character before the cursor, so the cursor is
// placed one past the position to read the character at it.
QTextCharFormat formatAt(QTextEdit &area, int position) {
    QTextCursor cursor(area.document());
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

TEST(StyledTextQtTest, RunsGoIntoAnAreaAndComeBackOut) {
    StyledText text;
    // The second run holds a "\r", which the area shows as a line break ("\n" in plain text) and
    // which comes back out as "\n".
    text.runs << StyleRun{QStringLiteral("Report "),
                          QStringLiteral("Times"),
                          18,
                          RgbColor{0, 0, 128},
                          true,
                          false,
                          false}
              << StyleRun{QStringLiteral("Title\rsecond line"),
                          QStringLiteral("Times"),
                          12,
                          RgbColor{153, 0, 0},
                          false,
                          true,
                          true};
    QTextEdit area;
    // The area's own Arial font is later passed to ToString as the default, so runs in that font
    // are written without a Font attribute.
    area.setFont(QFont(QStringLiteral("Arial"), 11));
    StyledTextQt::setStyledText(&area, text);
    EXPECT_EQ(area.toPlainText(), QStringLiteral("Report Title\nsecond line"));
    EXPECT_TRUE(formatAt(area, 0).font().bold());
    // "Report " is 7 characters, so position 8 is the "i" of "Title", inside the second, dark red
    // run.
    EXPECT_EQ(formatAt(area, 8).foreground().color(), QColor(153, 0, 0));

    StyledText back = StyledTextQt::styledText(area.document());
    ASSERT_EQ(back.runs.size(), 2);
    EXPECT_EQ(back.runs.at(0).text, QStringLiteral("Report "));
    EXPECT_EQ(back.runs.at(1).text, QStringLiteral("Title\nsecond line"));
    EXPECT_EQ(back.runs.at(0).size, 18);
    EXPECT_EQ(back.runs.at(1).color, (RgbColor{153, 0, 0}));
    EXPECT_TRUE(back.runs.at(1).underline);

    // The stored header reads into an area and is written back the same, without Font="Arial".
    StyledTextQt::setStyledText(&area,
                                XMLStyledText::LoadStyleFromString(XMLStyledText::defaultReportHeader()));
    QString expected = XMLStyledText::defaultReportHeader();
    // QString::remove drops every occurrence, trailing space included, so each Arial run of the
    // header loses its attribute.
    expected.remove(QStringLiteral("Font=\"Arial\" "));
    EXPECT_EQ(XMLStyledText::ToString(StyledTextQt::styledText(area.document()), QStringLiteral("Arial")),
              expected);

    // None leaves the area empty; an empty area is stored as the empty string.
    StyledTextQt::setStyledText(&area, std::nullopt);
    EXPECT_TRUE(area.toPlainText().isEmpty());
    EXPECT_EQ(XMLStyledText::ToString(StyledTextQt::styledText(area.document()), QStringLiteral("Arial")),
              QString());
}

TEST(HTMLFieldTest, RendersStylesAndKeepsLinksLive) {
    HTMLField field;
    field.setFont(QFont(QStringLiteral("Arial"), 12));
    field.resize(300, 120);
    field.show();
    QSignalSpy titles(&field, &HTMLField::GotTitle);
    QSignalSpy clicks(&field, &HTMLField::LinkClicked);
    field.Render(
        QStringLiteral("<title>Scores</title><b>bold</b> and <i>it</i> <h1>Head</h1>"
                       "<font color=\"#00FF00\" size=+2>green</font> <a href=\"site.htm\">link</a>"));
    EXPECT_EQ(titles.size(), 1);
    EXPECT_EQ(titles.first().first().toString(), QStringLiteral("Scores"));
    EXPECT_TRUE(clicks.isEmpty());
    const QString text = field.toPlainText();
    // The h1 heading is a block of its own, so a line break comes before and after "Head".
    EXPECT_TRUE(text.startsWith(QStringLiteral("bold and it \nHead\n")));
    EXPECT_TRUE(formatAt(field, 0).font().bold());
    // In "bold and it", position 5 is the "a" of "and", outside the bold tag; position 9 is the
    // "i" of "it".
    EXPECT_FALSE(formatAt(field, 5).font().bold());
    EXPECT_TRUE(formatAt(field, 9).font().italic());
    EXPECT_EQ(formatAt(field, int(text.indexOf(u'H'))).fontPointSize(), 24);
    const int green = int(text.indexOf(QStringLiteral("green")));
    EXPECT_EQ(formatAt(field, green).foreground().color(), QColor(0, 255, 0));
    // size=+2 on the field's 12-point font gives 14 points.
    EXPECT_EQ(formatAt(field, green).fontPointSize(), 14);
    const int link = int(text.indexOf(QStringLiteral("link")));
    EXPECT_TRUE(formatAt(field, link).fontUnderline());
    EXPECT_EQ(formatAt(field, link).foreground().color(), QColor(0, 0, 255));
    // Without a body bgcolor the field's base colour is white.
    EXPECT_EQ(field.palette().color(QPalette::Base), QColor(255, 255, 255));

    // The insertion point inside the link, or right after it, raises the event.
    QTextCursor cursor = field.textCursor();
    // The link text is 4 characters long. link+2 is inside it and link+4 is just after it, so each
    // move raises LinkClicked once, two in all.
    cursor.setPosition(link + 2);
    field.setTextCursor(cursor);
    cursor.setPosition(link + 4);
    field.setTextCursor(cursor);
    ASSERT_EQ(clicks.size(), 2);
    EXPECT_EQ(clicks.first().first().toString(), QStringLiteral("site.htm"));
}

TEST(HTMLFieldTest, RenderShowsAnAreaThatWasHidden) {
    QWidget owner;
    auto *field = new HTMLField(&owner);
    field->hide();
    owner.resize(300, 120);
    owner.show();
    // The owner must be exposed before visibility is checked; the field stays hidden because it
    // was hidden explicitly.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    ASSERT_FALSE(field->isVisible());
    field->Render(QStringLiteral("<b>Shown</b> now"));
    EXPECT_TRUE(field->isVisible());
    EXPECT_EQ(field->toPlainText(), "Shown now");
}

TEST(HTMLFieldTest, AnchorsScrollAndBodyColoursApply) {
    HTMLField field;
    field.resize(200, 60);
    field.show();
    QString html = QStringLiteral("<body bgcolor=\"#000000\" text=\"#FFFFFF\"><a href=\"#end\">down</a>");
    for (int i = 0; i < 40; ++i)
        html += QStringLiteral("<br>line %1").arg(i);
    // The anchor is named "END" while the link points to "#end". The test expects the link to
    // reach it anyway.
    html += QStringLiteral("<br><a name=\"END\"></a>last</body>");
    QSignalSpy clicks(&field, &HTMLField::LinkClicked);
    field.Render(html);
    EXPECT_EQ(field.palette().color(QPalette::Base), QColor(0, 0, 0));
    EXPECT_EQ(field.palette().color(QPalette::Text), QColor(255, 255, 255));
    // Rendering alone leaves the view at the top.
    EXPECT_EQ(field.verticalScrollBar()->value(), 0);
    QTextCursor cursor = field.textCursor();
    // Position 1 is inside "down". An in-page link scrolls the view instead of raising
    // LinkClicked, and the scroll happens later, hence the wait below.
    cursor.setPosition(1);
    field.setTextCursor(cursor);
    EXPECT_TRUE(clicks.isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return field.verticalScrollBar()->value() > 0; }));
}

} // namespace
