/*
 * Checks the free helper functions for text, numbers, mail, paths, file errors and folder cleanup,
 * pinning exact inputs to exact outputs. Each test calls the helpers directly. Only the error-code
 * test uses a prompter, to record the one message shown.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/store/ControlModels.h"
#include "core/store/Globals.h"
#include "support/ScriptedPrompter.h"

namespace {

using namespace Globals;

TEST(Globals, BooleanTexts) {
    // boolString writes lower case and boolStr writes capitalised. stringBool takes "true" in any
    // letter case, with no spaces around it.
    EXPECT_EQ(boolString(true), "true");
    EXPECT_EQ(boolString(false), "false");
    EXPECT_EQ(boolStr(true), "True");
    EXPECT_TRUE(stringBool("TrUe"));
    for (const char *t : {"", "true ", " true", "yes", "1"})
        EXPECT_FALSE(stringBool(QString::fromLatin1(t))) << t;
}

TEST(Globals, WholeNumbersAsTheNumberReaderTakesThem) {
    const struct {
        const char *text;
        bool whole;
    } cases[] = {{"12", true},     {"-1", true},           {"+1", true},     {" 1", true},   {"1 ", true},
                 {"\t-7\t", true}, {"0000000001", true},   {"", false},      {" ", false},   {"+", false},
                 {"-", false},     {"1x", false},          {"1.0", false},   {"1e3", false}, {"+-1", false},
                 {"1 2", false},   {"12345678901", false}, {"\u0661", false}};
    for (const auto &c : cases)
        EXPECT_EQ(Globals::IsWholeNumber(QString::fromUtf8(c.text)), c.whole) << '"' << c.text << '"';
}

TEST(Globals, SplitToNumbers) {
    // Three separators give four fields, and an empty field reads as 0.
    EXPECT_EQ(SplitToIntArray(",,,", ","), (QList<qint32>{0, 0, 0, 0}));
    EXPECT_EQ(SplitToIntArray("6,22,34,50", ","), (QList<qint32>{6, 22, 34, 50}));
    // A field that is not a number reads as 0.
    EXPECT_EQ(SplitToDouble("1.5;x;-2", ";"), (QList<double>{1.5, 0, -2}));
}

TEST(Globals, LineBreakConversions) {
    // Each CR becomes the 0x1F character, and ConvertCRtoBR turns that character into "<BR />".
    EXPECT_EQ(ConvertCRs("a\rb\r"), QStringLiteral("a\x1f"
                                                   "b\x1f"));
    EXPECT_EQ(ConvertCRtoBR(QStringLiteral("a\x1f"
                                           "b")),
              "a<BR />b");
    // Strip_All drops spaces, tabs, line breaks and control characters. Strip_Returns drops the
    // same but keeps spaces.
    EXPECT_EQ(Strip_All(QStringLiteral(" a\tb\r\nc\x03 ")), "abc");
    EXPECT_EQ(Strip_Returns(QStringLiteral(" a\tb\r\nc\x03 ")), " abc ");
    EXPECT_EQ(Strip_Whitespace("a   b"), "a b");
    // A line break and the spaces after it go entirely, not turned into a space.
    EXPECT_EQ(Strip_Whitespace("one\r  two\nthree"), "onetwothree");
}

TEST(Globals, UrlEncoding) {
    // "%" is encoded too, so the output cannot be read as existing codes.
    EXPECT_EQ(ConvertURLencodings("100%"), "100%25");
    EXPECT_EQ(ConvertURLencodings("a b&c=d/e?f#g"), "a%20b%26c%3Dd%2Fe%3Ff%23g");
    // Letters, digits, "-", "_", ".", "~" and letters beyond ASCII stay as they are.
    EXPECT_EQ(ConvertURLencodings("Abc-1_2.~\u00e9"), "Abc-1_2.~\u00e9");
}

TEST(Globals, EmailEncodings) {
    // "=3F" and "=23" become "?" and "#". For "=3D" only its "=" is removed.
    EXPECT_EQ(StripEmailEncodings("Why=3F =231"), "Why? #1");
    EXPECT_EQ(StripEmailEncodings("a=3Db"), "a3Db");
    // A soft break "=" followed by CR LF leaves the CR. LF, tab, NUL and 0x03 are removed.
    EXPECT_EQ(StripEmailEncodings(QString::fromLatin1("soft=\r\nbreak\x03\t\0x", 16)), "soft\rbreakx");
    // Mail programs write the codes in either letter case.
    EXPECT_EQ(StripEmailEncodings("Why=3f =2c=3A=3a"), "Why? ,::");
    EXPECT_EQ(StripEmailEncodings("JavaData=3a1=2C2=2c3=3aEND"), "JavaData:1,2,3:END");
    // Codes of letters, digits and "=" itself are not decoded; their "=" goes.
    EXPECT_EQ(StripEmailEncodings("=41=3d=C3=A9="), "413dC3A9");
    // The NUL between "=" and "3F" is removed before decoding, and a lone "=3" at the end keeps
    // only its "3".
    EXPECT_EQ(StripEmailEncodings(QString::fromLatin1("=\0"
                                                      "3F=3",
                                                      6)),
              "?3");
}

TEST(Globals, EmailAddresses) {
    // A "+" part before "@" and mixed letter case are accepted.
    EXPECT_TRUE(IsValidEmail("first.last+pool@mail.example.com"));
    EXPECT_TRUE(IsValidEmail("Ann.Lee@Example.COM"));
    // Rejected are a missing or doubled "@", the two domain endings shown, a trailing dot, any
    // line break and two addresses in one string.
    for (const char *bad : {"nobody.example.com", "a@b@example.com", "a@example.c", "a@example.comma",
                            "a@example.com.", "a@example.com\n", "a@example.com\r\nBcc: x@example.com",
                            "\na@example.com", "a@example.com b@example.com"})
        EXPECT_FALSE(IsValidEmail(QString::fromLatin1(bad))) << bad;
}

TEST(Globals, NameWithoutExtension) {
    // Only the part after the last dot is removed. A name that starts with its only dot gives an
    // empty result.
    EXPECT_EQ(nameWithoutExtension("/x/Pool.final.htm"), "Pool.final");
    EXPECT_EQ(nameWithoutExtension("/x/README"), "README");
    EXPECT_EQ(nameWithoutExtension("/x/name."), "name");
    EXPECT_EQ(nameWithoutExtension("/x/.hidden"), "");
}

TEST(Globals, StrIsShortestAndLocaleFree) {
    // Numbers are written in the shortest form that reads back the same, with a "." whatever the
    // locale.
    EXPECT_EQ(Str(0.1), "0.1");
    EXPECT_EQ(Str(qint32(-5)), "-5");
    EXPECT_EQ(Str(85.5), "85.5");
    EXPECT_EQ(EncloseInString("6", ","), ",6,");
    EXPECT_EQ(ListArray(PopupMenuModel{{"a", "b"}, 0}), QStringList({"a", "b"}));
}

TEST(Globals, LastErrorCodes) {
    ScriptedPrompter prompter;
    // Codes 101 and 7 pass without a message. 101 is also the code for opening a missing file, so
    // a missing file is not treated as an error here.
    EXPECT_TRUE(LastErrorCodeIsValid(101, "/tmp/x.thl", prompter));
    EXPECT_TRUE(LastErrorCodeIsValid(7, "/tmp/x.thl", prompter));
    EXPECT_TRUE(prompter.shown().isEmpty());
    EXPECT_FALSE(LastErrorCodeIsValid(104, "/tmp/x.thl", prompter));
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown().at(0).title, "FileInUse");
    // The message gives the code, the title, the text, a blank line and the path.
    EXPECT_EQ(prompter.shown().at(0).message, "104  FileInUse  The file is in use.\n\n/tmp/x.thl");
    EXPECT_EQ(prompter.shown().at(0).icon, PromptRequest::Icon::Caution);
    EXPECT_EQ(FileErrorCode("/no/such/file", QFileDevice::OpenError), 101);
}

TEST(Globals, DeleteFilesFromFolderKeepsTheFolderAndLinkTargets) {
    QTemporaryDir dir, outside;
    QDir d(dir.path());
    ASSERT_TRUE(d.mkpath("a/b/c"));
    QFile(d.filePath("a/b/c/f.txt")).open(QIODevice::WriteOnly);
    QFile(d.filePath("top.txt")).open(QIODevice::WriteOnly);
    const QString target = QDir(outside.path()).filePath("keep.txt");
    QFile(target).open(QIODevice::WriteOnly);
    // Links to a file and to a folder outside are placed inside. Their targets must survive the
    // delete.
    ASSERT_TRUE(QFile::link(target, d.filePath("link.txt")));
    ASSERT_TRUE(QFile::link(outside.path(), d.filePath("linkdir")));
    EXPECT_TRUE(DeleteFilesFromFolder(dir.path()));
    EXPECT_TRUE(d.exists());
    // The folder itself stays, but nothing is left in it, hidden entries included.
    EXPECT_TRUE(d.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_TRUE(QFile::exists(target));
    // A folder that does not exist gives false.
    EXPECT_FALSE(DeleteFilesFromFolder(d.filePath("gone")));
}

} // namespace
