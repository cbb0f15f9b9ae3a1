#include <gtest/gtest.h>

#include <QFile>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include "core/styles/XMLStyledText.h"
#include "gui/platform/StyledTextQt.h"
#include "gui/print/ThPrintEditField.h"
#include "gui/styles/HTMLField.h"
#include "support/PdfText.h"

namespace {

constexpr double kMargin = 18; // printable area inside the paper
constexpr double kDescent = 0.212;

class ThPrintEditFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ThPrintEditField::today() = [] { return QDate(2014, 3, 20); };
        area.setFont(QFont(QStringLiteral("Arial"), 11));
        StyledTextQt::setStyledText(&header,
                                    XMLStyledText::LoadStyleFromString(XMLStyledText::defaultReportHeader()));
        StyledTextQt::setStyledText(&footer,
                                    XMLStyledText::LoadStyleFromString(XMLStyledText::defaultReportFooter()));
        area.SetMargins(0.5, 0.5);
        area.SetHeaderAndFooter(&header, &footer, QStringLiteral("Standings"), true, true);
    }
    void TearDown() override {
        ThPrintEditField::today() = [] { return QDate::currentDate(); };
    }

    static QString lines(int count) {
        QStringList out;
        for (int i = 1; i <= count; ++i)
            out << QStringLiteral("Line %1 of the report").arg(i);
        return out.join(u'\n');
    }

    // Prints the area on a Letter page in portrait; the pages read back.
    QList<PdfText::Page> print(int from = 0, int to = 0, int copies = 1, bool *fits = nullptr) {
        const QString path = dir.filePath(QStringLiteral("report.pdf"));
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                          QMarginsF(kMargin, kMargin, kMargin, kMargin), QPageLayout::Point));
        printer.setFromTo(from, to);
        printer.setCopyCount(copies);
        QPainter painter(&printer);
        const bool ok = area.Print(&painter, &printer);
        if (fits)
            *fits = ok;
        painter.end();
        QString error;
        if (qEnvironmentVariableIsSet("TH_KEEP_PDF"))
            QFile::copy(path, qEnvironmentVariable("TH_KEEP_PDF"));
        const QList<PdfText::Page> pages = PdfText::read(path, &error);
        EXPECT_TRUE(error.isEmpty()) << qPrintable(error);
        return pages;
    }

    // Line height of a font on the printer, in points.
    double lineHeight(const QFont &font) {
        return QFontMetricsF(font, &printer).height() / (printer.resolution() / 72.0);
    }

    // The numbers of the body lines on a page.
    static QList<int> bodyLines(const PdfText::Page &page) {
        QList<int> numbers;
        for (const QList<PdfText::Box> &line : page.lines)
            for (qsizetype i = 0; i + 1 < line.size(); ++i)
                if (line.at(i).text == u"Line")
                    numbers << line.at(i + 1).text.toInt();
        return numbers;
    }

    QTemporaryDir dir;
    QPrinter printer{QPrinter::HighResolution};
    ThPrintEditField area;
    HTMLField header;
    HTMLField footer;
};

TEST_F(ThPrintEditFieldTest, PagesTwoAndThreeOfALongerText) {
    area.setPlainText(lines(200));
    const QString before = area.document()->toHtml();
    const QString headerBefore = header.document()->toHtml();
    const QString footerBefore = footer.document()->toHtml();
    const QList<PdfText::Page> pages = print(2, 3);
    ASSERT_EQ(pages.size(), 2);

    const double width = 612 - 2 * kMargin;
    const double height = 792 - 2 * kMargin;
    const double h = lineHeight(area.font());
    const double titleBaseline =
        36 + std::round(1.1 * h * printer.resolution() / 72.0) / (printer.resolution() / 72.0);
    const double dateBaseline = titleBaseline + (titleBaseline - 36);
    QList<int> printed;
    for (int i = 0; i < 2; ++i) {
        const PdfText::Page &page = pages.at(i);
        // "Page n" flush right on the date line's baseline.
        const auto number = PdfText::find(page, QStringLiteral("Page %1").arg(i + 2));
        ASSERT_TRUE(number) << i;
        EXPECT_NEAR(number->xMax, kMargin + width, 2.0);
        EXPECT_NEAR(number->yMax - kDescent * 11, kMargin + dateBaseline, 2.0);
        // The header line: navy Arial 18, centred, one line height below the top.
        const auto title = PdfText::find(page, QStringLiteral("Report Title"));
        ASSERT_TRUE(title);
        EXPECT_NEAR(title->centreX(), kMargin + width / 2, 2.0);
        EXPECT_NEAR(title->yMax - kDescent * 18, kMargin + lineHeight(QFont(QStringLiteral("Arial"), 18)),
                    2.0);
        // The title and the date line, centred.
        const auto standings = PdfText::find(page, QStringLiteral("Standings"));
        ASSERT_TRUE(standings);
        EXPECT_NEAR(standings->centreX(), kMargin + width / 2, 2.0);
        EXPECT_NEAR(standings->yMax - kDescent * 11, kMargin + titleBaseline, 2.0);
        const auto date = PdfText::find(page, QStringLiteral("(as of Mar 20, 2014)"));
        ASSERT_TRUE(date);
        EXPECT_NEAR(date->centreX(), kMargin + width / 2, 2.0);
        // The footer at the footer margin.
        const auto foot = PdfText::find(page, QStringLiteral("Report Footer"));
        ASSERT_TRUE(foot);
        EXPECT_NEAR(foot->yMin, kMargin + height - 36, 2.0);
        // The body between the title block and the footer margin.
        const auto first = PdfText::find(page, QStringLiteral("Line %1 of").arg(bodyLines(page).value(0)));
        ASSERT_TRUE(first);
        EXPECT_NEAR(first->xMin, kMargin, 1.0);
        EXPECT_GE(first->yMin, kMargin + dateBaseline + h);
        for (const QList<PdfText::Box> &line : page.lines) {
            if (!line.isEmpty() && line.first().text == u"Line") {
                EXPECT_LE(line.first().yMax, kMargin + height - 36 + 0.5);
            }
        }
        printed << bodyLines(page);
    }
    // Page 1 never reached paper; the two pages hold the lines that follow it, in order.
    ASSERT_FALSE(printed.isEmpty());
    EXPECT_GT(printed.first(), 1);
    for (int i = 1; i < printed.size(); ++i)
        EXPECT_EQ(printed.at(i), printed.at(i - 1) + 1);
    // Printing changed none of the areas.
    EXPECT_EQ(area.document()->toHtml(), before);
    EXPECT_EQ(header.document()->toHtml(), headerBefore);
    EXPECT_EQ(footer.document()->toHtml(), footerBefore);
}

TEST_F(ThPrintEditFieldTest, CopiesRangesAndEmptyTexts) {
    area.setPlainText(lines(60)); // two pages
    // All pages, two copies: numbered from 1 in each copy.
    QList<PdfText::Page> pages = print(0, 0, 2);
    ASSERT_EQ(pages.size(), 4);
    EXPECT_TRUE(PdfText::find(pages.at(2), QStringLiteral("Page 1")));
    EXPECT_TRUE(PdfText::find(pages.at(3), QStringLiteral("Page 2")));
    // A range beyond the text: nothing of it reaches paper.
    pages = print(4, 5);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(PdfText::text(pages.first()).isEmpty());
    // An empty text: one page with the header, title, number and footer.
    area.clear();
    pages = print();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(PdfText::find(pages.first(), QStringLiteral("Page 1")));
    EXPECT_TRUE(PdfText::find(pages.first(), QStringLiteral("Report Footer")));
    // No title: the page number one line below the header margin.
    area.SetHeaderAndFooter(&header, nullptr, QString(), true, true);
    area.setPlainText(lines(3));
    pages = print();
    ASSERT_EQ(pages.size(), 1);
    const auto number = PdfText::find(pages.first(), QStringLiteral("Page 1"));
    ASSERT_TRUE(number);
    EXPECT_NEAR(number->yMax - kDescent * 11, kMargin + 36 + lineHeight(area.font()), 2.0);
    EXPECT_FALSE(PdfText::text(pages.first()).contains(QStringLiteral("as of")));
    EXPECT_FALSE(PdfText::text(pages.first()).contains(QStringLiteral("Report Footer")));
}

TEST_F(ThPrintEditFieldTest, APageWithoutRoomForALineEndsThePrint) {
    area.setPlainText(lines(10));
    area.SetMargins(6, 6);
    bool fits = true;
    const QList<PdfText::Page> pages = print(0, 0, 1, &fits);
    EXPECT_FALSE(fits);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(bodyLines(pages.first()).isEmpty());
    EXPECT_EQ(area.headerMargin(), 432);
    area.SetMargins(0.26, 0.5);
    EXPECT_EQ(area.headerMargin(), 19);
    EXPECT_EQ(area.footerMargin(), 36);
    // Nothing happens without a printer.
    EXPECT_TRUE(area.Print(nullptr, nullptr));
}

} // namespace
