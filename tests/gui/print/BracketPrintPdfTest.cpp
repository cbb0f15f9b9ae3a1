#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

#include "core/pool/PoolDocument.h"
#include "core/pool/PoolFixtures.h"
#include "core/print/BracketPrintLayout.h"
#include "gui/print/PrintModule.h"
#include "support/PdfText.h"
#include "support/ScriptedPrompter.h"

namespace {

// The printable area starts this far from the paper's edges.
constexpr double kMargin = 18;
// Liberation Sans (the "Arial" of fontconfig) reaches this far below the baseline, per point of size.
constexpr double kDescent = 0.212;

class BracketPrintPdfTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The 2014 field with its First Four feeding slots 18, 34, 38 and 42.
        doc.OpenNewFile(PoolFixtures::teamsText(QStringLiteral("Teams_2014_Men_FF")));
        doc.rememberSettings([](FileClass &store) {
            store.SetString(QStringLiteral("Web Pool Title"), QStringLiteral("Office Pool 2014"));
        });
        ASSERT_EQ(doc.store().GetString(QStringLiteral("First Four Next Team Indexes"), {}),
                  QStringLiteral("18,34,38,42"));
    }

    // Prints pages to a PDF and reads it back.
    QList<PdfText::Page> print(const QList<int> &pages) {
        const QString path = dir.filePath(QStringLiteral("brackets.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Landscape,
                                          QMarginsF(kMargin, kMargin, kMargin, kMargin), QPageLayout::Point));
        EXPECT_TRUE(PrintModule::printPages(printer, doc, pages));
        QString error;
        const QList<PdfText::Page> read = PdfText::read(path, &error);
        EXPECT_TRUE(error.isEmpty()) << qPrintable(error);
        if (qEnvironmentVariableIsSet("TH_KEEP_PDF"))
            QFile::copy(path, qEnvironmentVariable("TH_KEEP_PDF"));
        return read;
    }

    // Page n of the last print as a picture at 72 dots per inch.
    QImage render(int page) {
        QProcess pdftoppm;
        const QString prefix = dir.filePath(QStringLiteral("page"));
        pdftoppm.start(QStringLiteral("pdftoppm"),
                       {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
                        QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                        QString::number(page), QStringLiteral("-singlefile"),
                        dir.filePath(QStringLiteral("brackets.pdf")), prefix});
        if (!pdftoppm.waitForFinished(60000) || pdftoppm.exitCode() != 0)
            return QImage();
        return QImage(prefix + QStringLiteral(".png"));
    }

    // A text's box stands at its anchor: left edge (or centre, or right
    // edge) and baseline within 2 points.
    static void expectAt(const std::optional<PdfText::Box> &box, const QString &what, double x,
                         double baseline, int size,
                         BracketPrintLayout::Align align = BracketPrintLayout::Align::Left) {
        ASSERT_TRUE(box) << qPrintable(what);
        double edge = box->xMin;
        if (align == BracketPrintLayout::Align::Right)
            edge = box->xMax;
        else if (align != BracketPrintLayout::Align::Left)
            edge = box->centreX();
        EXPECT_NEAR(edge, kMargin + x, 2.0) << qPrintable(what);
        EXPECT_NEAR(box->yMax - kDescent * size, kMargin + baseline, 2.0) << qPrintable(what);
    }

    // Whether one of the places of a text stands at the anchor.
    static bool anyAt(const PdfText::Page &page, const QString &text, double x, double baseline, int size,
                      BracketPrintLayout::Align align) {
        for (const PdfText::Box &box : PdfText::findAll(page, text)) {
            const double edge = align == BracketPrintLayout::Align::Left    ? box.xMin
                                : align == BracketPrintLayout::Align::Right ? box.xMax
                                                                            : box.centreX();
            if (std::abs(edge - (kMargin + x)) <= 2 &&
                std::abs(box.yMax - kDescent * size - (kMargin + baseline)) <= 2)
                return true;
        }
        return false;
    }

    // Adds an entry through the document, as edit makes it; returns its index.
    template <typename Edit> int addEntry(const QString &name, Edit edit) {
        const int index = doc.AddEntry(name);
        PoolFixtures::editEntry(doc, index, edit);
        return index;
    }

    ScriptedPrompter prompter;
    PoolDocument doc{prompter};
    QTemporaryDir dir;
};

TEST_F(BracketPrintPdfTest, ABlankBracket) {
    const QList<PdfText::Page> pages = print({-1});
    ASSERT_EQ(pages.size(), 1);
    const PdfText::Page &page = pages.first();
    EXPECT_NEAR(page.width, 792, 0.5);
    expectAt(PdfText::find(page, QStringLiteral("Office Pool 2014")), QStringLiteral("title"), 364, 24, 24,
             BracketPrintLayout::Align::Centre);
    expectAt(PdfText::find(page, QStringLiteral("East")), QStringLiteral("region 0"), 178, 141, 14);
    expectAt(PdfText::find(page, QStringLiteral("West")), QStringLiteral("region 3"), 488, 413, 14);

    // Every first-round slot but the four First Four slots: name and record.
    int lines = 0;
    for (int s = 1; s <= 64; ++s) {
        const TeamClass &team = doc.teams().at(s);
        const QString text = team.name + QStringLiteral(" (") + team.record + u')';
        const QList<PdfText::Box> found = PdfText::findAll(page, text);
        if (s == 18 || s == 34 || s == 38 || s == 42) {
            EXPECT_TRUE(found.isEmpty()) << s;
            continue;
        }
        ASSERT_FALSE(found.isEmpty()) << qPrintable(text);
        const BracketPrintLayout::PrintText anchor = BracketPrintLayout::teamAnchor(s);
        expectAt(found.first(), text, anchor.x, anchor.baseline, 7);
        ++lines;
    }
    EXPECT_EQ(lines, 60);
    // The seeds: right-aligned on the left, left-aligned on the right, "--" on the First Four slots.
    const QList<PdfText::Box> dashes = PdfText::findAll(page, QStringLiteral("--"));
    EXPECT_EQ(dashes.size(), 4);
    for (const PdfText::Box &box : dashes) {
        const bool left = box.xMax < 100;
        EXPECT_NEAR(left ? box.xMax : box.xMin, kMargin + (left ? 8 : 720), 2.0);
    }
    // No entry block.
    EXPECT_FALSE(PdfText::text(page).contains(QStringLiteral("Current Score")));

    // The grid, seen at 72 dots per inch: grey boxes, lines and white space where the layout puts them.
    const QImage image = render(1);
    ASSERT_FALSE(image.isNull());
    const auto grey = [&](double x, double y) { // picture coordinates
        return qGray(image.pixel(int(kMargin + 10 + x), int(kMargin + 5 + y)));
    };
    EXPECT_NEAR(grey(66, 3), 229, 3);             // first-round box of slot 1, right of its text
    EXPECT_NEAR(grey(704, 34 * 15 + 18), 229, 3); // last right-hand box
    EXPECT_NEAR(grey(400, 260), 229, 3);          // champion box
    EXPECT_GT(grey(100, 100), 250);               // between the second-round lines
    EXPECT_LT(std::min(grey(322.5, 300), grey(323.5, 300)), 160); // left semifinal join
    EXPECT_LT(std::min(grey(100, 13.5), grey(100, 14.5)), 160);   // second-round line of games 1 and 2
    EXPECT_LT(std::min(grey(608, 13.5), grey(608, 14.5)), 160);   // its mirror image
}

TEST_F(BracketPrintPdfTest, SelectedEntriesInListOrder) {
    // The pool's tiebreaker kind is read when the pool is opened.
    doc.changeSettings([](FileClass &store) {
        store.SetInteger(QStringLiteral("Tiebreaker"), 2);
        store.SetBoolean(QStringLiteral("Show Email on Bracket"), true);
    });
    const QString pool = dir.filePath(QStringLiteral("Office Pool.thl"));
    ASSERT_EQ(doc.SaveFile(pool, {}), PoolDocument::SaveStatus::Saved);
    ASSERT_TRUE(doc.OpenFileData(pool).opened());
    ASSERT_EQ(doc.tiebreaker(), 2);
    const int patIndex = addEntry(QStringLiteral("Pat Jordan"), [](EntryClass &pat) {
        pat.email = QStringLiteral("pat@example.com");
        pat.tie = QStringLiteral("141");
        for (int g = 1; g <= 67; ++g)
            pat.picksArray[g] = g <= 32 ? 2 * g - 1 : 17;
        pat.picksArray[64] = -65; // First Four slot 18: the play-in team picked
    });
    const int leeIndex = addEntry(QStringLiteral("Lee Morgan"), [](EntryClass &lee) { lee.ziviRaz = true; });
    PoolFixtures::setScore(doc, patIndex, 88);
    PoolFixtures::setScore(doc, leeIndex, 12.5);

    const QList<PdfText::Page> pages = print({leeIndex, patIndex});
    ASSERT_EQ(pages.size(), 2);
    expectAt(PdfText::find(pages.at(0), QStringLiteral("Lee Morgan")), QStringLiteral("name"), 364, 481, 14,
             BracketPrintLayout::Align::Centre);
    expectAt(PdfText::find(pages.at(0), QStringLiteral("(ZiviRaz)")), QStringLiteral("mark"), 364, 520, 10,
             BracketPrintLayout::Align::Centre);
    const PdfText::Page &page = pages.at(1);
    expectAt(PdfText::find(page, QStringLiteral("Pat Jordan")), QStringLiteral("name"), 364, 481, 14,
             BracketPrintLayout::Align::Centre);
    expectAt(PdfText::find(page, QStringLiteral("pat@example.com")), QStringLiteral("e-mail"), 364, 494, 10,
             BracketPrintLayout::Align::Centre);
    expectAt(PdfText::find(page, QStringLiteral("Current Score: 88")), QStringLiteral("score"), 364, 507, 10,
             BracketPrintLayout::Align::Centre);
    expectAt(PdfText::find(page, QStringLiteral("Tiebreaker: 141")), QStringLiteral("tiebreaker"), 364, 295,
             7, BracketPrintLayout::Align::Centre);
    // The champion centred in its box, a winner of each half, the play-in team picked.
    EXPECT_TRUE(anyAt(page, doc.teams().at(17).name, 364, 279, 12, BracketPrintLayout::Align::Centre));
    EXPECT_TRUE(anyAt(page, doc.teams().at(1).name, 88, 17, 7, BracketPrintLayout::Align::Left));
    EXPECT_TRUE(anyAt(page, doc.teams().at(33).name, 640, 17, 7, BracketPrintLayout::Align::Right));
    const TeamClass &playIn = doc.teams().at(65);
    EXPECT_TRUE(anyAt(page, playIn.name + QStringLiteral(" (") + playIn.record + u')', 11, 301, 7,
                      BracketPrintLayout::Align::Left));
}

// A long name and address are fitted between the pick columns beside the
// entry's block, whole, in a smaller font.
TEST_F(BracketPrintPdfTest, ALongNameStaysInItsSlot) {
    const QString name = QStringLiteral("Maximiliana Wolkenstein-Oberhausen Junior"); // 41 characters
    ASSERT_EQ(name.size(), 41);
    const QString email = QStringLiteral("maximiliana.wolkenstein-oberhausen@example.com");
    const int index = addEntry(name, [&email](EntryClass &e) {
        e.email = email;
        for (int g = 1; g <= 67; ++g)
            e.picksArray[g] = g <= 32 ? 2 * g - 1 : 17;
    });
    const QList<PdfText::Page> pages = print({index});
    ASSERT_EQ(pages.size(), 1);
    for (const QString &text : {name, email}) {
        const std::optional<PdfText::Box> box = PdfText::find(pages.at(0), text);
        ASSERT_TRUE(box) << qPrintable(text) << "\n" << qPrintable(PdfText::text(pages.at(0)));
        EXPECT_GE(box->xMin, kMargin + 274 - 0.5) << qPrintable(text);
        EXPECT_LE(box->xMax, kMargin + 454 + 0.5) << qPrintable(text);
        EXPECT_NEAR(box->centreX(), kMargin + 364, 2.0) << qPrintable(text);
    }
    // The picks beside it keep their places.
    EXPECT_TRUE(anyAt(pages.at(0), doc.teams().at(17).name, 274, 408, 7, BracketPrintLayout::Align::Left));
}

} // namespace
