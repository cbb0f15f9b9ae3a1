/*
 * Checks how a list box model is turned into aligned text, delimited text and XML. The shared
 * table helper builds a model with three columns and two rows. Its cells hold an ampersand, angle
 * brackets and a TAB, so each export shows how it treats them. Each test hides columns through
 * actualWidths: a zero width hides a column and an empty list shows them all. XML keeps every
 * column whatever the widths.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include "core/store/ControlModels.h"
#include "core/store/ListboxToText.h"

namespace {

// Row 0 is ranked 1 and row 1 is ranked 10, so the first column holds cells of one and two
// characters; setCell takes the row first, then the column.
ListBoxModel table(bool headings) {
    ListBoxModel lb;
    lb.columnCount = 3;
    lb.hasHeading = headings;
    lb.headings = {"Rank", "Name", "Best Score"};
    lb.addRow("1");
    lb.setCell(0, 1, "Ann & <Co>");
    lb.setCell(0, 2, "120");
    lb.addRow("10");
    lb.setCell(1, 1, "Bo\tb");
    lb.setCell(1, 2, "7");
    return lb;
}

TEST(ListboxToText, AlignedText) {
    ListBoxModel lb = table(true);
    lb.actualWidths = {30, 80, 0}; // the third column is hidden
    // Each shown column is padded to its widest text plus the 3 extra blanks. Rank is 4 wide, so
    // it takes 7 places. Name is 10 wide from "Ann & <Co>", so "Name" is followed by 9 blanks. The
    // TAB in "Bo\tb" counts as one character.
    EXPECT_EQ(ListboxToText::ToSpaceDelimitedText(lb, 3), "Rank   Name         \n"
                                                          "1      Ann & <Co>   \n"
                                                          "10     Bo\tb         \n");
    // ColLength keeps the widths from the last call, the hidden column included: Best Score is 10
    // wide from its heading.
    EXPECT_EQ(ListboxToText::ColLength(), (QList<qint32>{4, 10, 10}));

    // Without headings the widths come from the cells alone.
    ListBoxModel plain = table(false);
    plain.headings = {"A very long heading", "", ""};
    // With no heading row and 0 extra blanks, Rank is 2 wide from "10", so "1" gets one blank. The
    // 10-wide Name cell is followed directly by 120, and the long heading text plays no part.
    EXPECT_TRUE(ListboxToText::ToSpaceDelimitedText(plain, 0).startsWith("1 Ann & <Co>120\n"));
}

TEST(ListboxToText, TabText) {
    ListBoxModel lb = table(true);
    lb.actualWidths = {30, 0, 40};
    // Name has width 0 and is left out of every line, the heading line included.
    EXPECT_EQ(ListboxToText::ToTabDelimitedText(lb, "\t"), "Rank\tBest Score\n1\t120\n10\t7\n");
    lb.actualWidths = {};
    EXPECT_EQ(ListboxToText::ToTabDelimitedText(lb, ",").split('\n').at(2), "10\tBo\tb\t7");
    ListBoxModel empty = table(true);
    empty.rows.clear();
    // With no rows only the heading line is written.
    EXPECT_EQ(ListboxToText::ToTabDelimitedText(empty, "\t"), "Rank\tName\tBest Score\n");
    // Here each heading is padded to its own length plus one blank, and the blank after the last
    // column is kept.
    EXPECT_EQ(ListboxToText::ToSpaceDelimitedText(empty, 1), "Rank Name Best Score \n");
}

TEST(ListboxToText, AddSpaces) {
    // AddSpaces pads to the width plus the extra count and never cuts a longer text: "abcdefg" has
    // 7 characters, more than 5 + 1.
    EXPECT_EQ(ListboxToText::AddSpaces("abcde", 5, 0), "abcde");
    EXPECT_EQ(ListboxToText::AddSpaces("abcde", 5, 3), "abcde   ");
    EXPECT_EQ(ListboxToText::AddSpaces("abcdefg", 5, 1), "abcdefg");
}

TEST(ListboxToText, XmlHasEveryColumnAndEscapes) {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("report.xml");
    ListBoxModel lb = table(true);
    lb.actualWidths = {0, 0, 0};
    bool ok = false;
    // The returned text must be exactly what was written to the file.
    const QString text = ListboxToText::ToXMLFile(lb, path, &ok);
    EXPECT_TRUE(ok);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), text);

    QXmlStreamReader xml(text);
    QStringList seen;
    // Container elements are recorded by name alone and each cell element by name and text, so
    // escaping is checked after the reader has decoded it.
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement) {
            const QString name = xml.name().toString();
            if (name == "Contents" || name == "ListRow")
                seen.append(name);
            else
                seen.append(name + "=" + xml.readElementText());
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    // Every column is present though all widths are 0, and the blank in Best Score becomes an
    // underscore in the element name.
    EXPECT_EQ(seen, QStringList({"Contents", "ListRow", "Rank=1", "Name=Ann & <Co>", "Best_Score=120",
                                 "ListRow", "Rank=10", "Name=Bo\tb", "Best_Score=7"}));

    ListBoxModel noRows = table(true);
    noRows.rows.clear();
    // Called without a path, the export still returns its text; with no rows the root element is
    // empty.
    EXPECT_TRUE(ListboxToText::ToXMLFile(noRows).contains("<Contents/>"));
}

} // namespace

namespace {

TEST(ListboxToText, XmlKeepsTheLineSeparatorOfMultiLineCellsAndReportsWriteErrors) {
    ListBoxModel lb = table(true);
    // A multi-line info cell joins its lines with character 31; character 3
    // cannot stand in XML at all.
    lb.setCell(0, 1, QStringLiteral("Dept 4") + QChar(31) + QStringLiteral("Floor 2") + QChar(3));
    bool ok = false;
    QString error;
    // With an empty path the call still succeeds and returns the text.
    const QString text = ListboxToText::ToXMLFile(lb, QString(), &ok, &error);
    EXPECT_TRUE(ok) << error.toStdString();
    QXmlStreamReader xml(text);
    QStringList names;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"Name")
            names.append(xml.readElementText());
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    // Character 31 comes back as a line feed and character 3 is dropped, so the reader sees
    // well-formed XML.
    EXPECT_EQ(names, QStringList({"Dept 4\nFloor 2", "Bo\tb"}));

    // A file that cannot be written is reported, with its reason.
    QTemporaryDir dir;
    // The folder is never created, so the file cannot be opened for writing.
    const QString path = QDir(dir.path()).filePath("missing-folder/report.xml");
    ok = true;
    error.clear();
    ListboxToText::ToXMLFile(lb, path, &ok, &error);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(error.isEmpty());
    // A failed write leaves no file at the target.
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
