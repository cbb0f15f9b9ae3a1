/*
 * Checks the two static file type tables: the getters hand out one shared FileType per entry
 * carrying the table's name, extensions and Mac type and creator. The report types carry their
 * format keys, and filter texts are joined and turned into Qt name filters. SetUp fills both
 * tables before every test, and the getters and all() are used only after that.
 */
#include <gtest/gtest.h>

#include "core/app/FileTypes.h"
#include "core/app/FileTypesReports.h"

namespace {

class FileTypesTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileTypes::Initialize();
        FileTypesReports::Initialize();
    }
};

// Two calls return the same pointer, and the tables hold 15 general types and 5 report types.
TEST_F(FileTypesTest, GettersReturnOneSharedTypeWithTheTableValues) {
    const FileType *thl = FileTypes::TallyhooseDocumentThl();
    EXPECT_EQ(thl, FileTypes::TallyhooseDocumentThl());
    EXPECT_EQ(thl->Name, QStringLiteral("2011 Document"));
    EXPECT_EQ(thl->Extensions, QStringLiteral(".thl")); // Save compares the file name's last four characters
    EXPECT_EQ(thl->MacType, QStringLiteral("2011"));
    EXPECT_EQ(thl->MacCreator, QStringLiteral("DOZE"));
    EXPECT_EQ(FileTypesReports::XML()->MacType, QStringLiteral("XML"));
    EXPECT_EQ(FileTypes::all().size(), 15);
    EXPECT_EQ(FileTypesReports::all().size(), 5);
}

// The report types come in the order htm, txt, prn, xls, xml, and each one's extension list begins
// with its key.
TEST_F(FileTypesTest, ReportExtensionsStartWithTheThreeLetterFormatKeys) {
    const QStringList expected = {"htm", "txt", "prn", "xls", "xml"};
    const QList<const FileType *> types = FileTypesReports::all();
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(types.at(i)->Extensions.startsWith(expected.at(i))) << qPrintable(types.at(i)->Name);
}

// Joining a name onto ";" and then joining Excel gives a single separator, never ";;".
TEST_F(FileTypesTest, JoiningNeverLeavesTwoSemicolons) {
    const QString joined =
        FileTypeRegistry::join(FileTypeRegistry::join(FileTypesReports::Text()->Name, QStringLiteral(";")),
                               FileTypesReports::Excel()->Name);
    EXPECT_EQ(joined, QStringLiteral("Text (Tab delimited);Excel"));
}

TEST_F(FileTypesTest, FilterTextsBecomeQtNameFilters) {
    struct Case {
        const char *filter;
        QStringList expected;
    } cases[] = {
        {"2011 Document", {"2011 Document (*.thl)"}},
        {"2011 Document;2009 Document;2008 Document;2007 Document;2006 Document;2005 Document",
         {"2011 Document (*.thl)", "2009 Document (*.th9)", "2008 Document (*.th8)", "2007 Document (*.th7)",
          "2006 Document (*.th6)", "2005 Document (*.th5)"}},
        {"Excel;Text (Tab delimited)", {"Excel (*.xls)", "Text (Tab delimited) (*.txt *.ascii *.text)"}},
        {"All Files", {"All Files (*)"}},
        {"image/jpeg", {"image/jpeg (*.jpeg *.jpg *.jpe)"}},
        {"No Such Type;Web Page", {"Web Page (*.htm *.html)"}},
    };
    // Each semicolon-separated name becomes "Name (*.ext ...)" with all of that type's extensions.
    // All Files maps to (*), a MIME type name lists its suffixes, and an unknown name is dropped
    // without leaving a gap.
    for (const Case &c : cases)
        EXPECT_EQ(FileTypeRegistry::nameFilters(QString::fromLatin1(c.filter)), c.expected) << c.filter;
}

} // namespace
