/*
 * Runs the poppler tools pdftotext and pdftohtml on a PDF file and parses their XML output with
 * QXmlStreamReader into the Page/Box and StyledPiece lists. read() builds pages of lines of word
 * boxes. findAll(), find() and text() then search or flatten a page without touching the file
 * again. styledPieces() works on its own: it collects fontspec elements as they come and attaches
 * one to each text element by font id. Both readers return an empty list and set error when the
 * tool fails, and keep what was parsed when only the XML breaks.
 */
#include "support/PdfText.h"

#include <QHash>
#include <QProcess>
#include <QXmlStreamReader>

namespace PdfText {

QList<Page> read(const QString &pdfPath, QString *error) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-bbox-layout"), pdfPath, QStringLiteral("-")});
    // A process that never starts also ends up here, because waitForFinished returns false;
    // errorString() then gives the reason when stderr is empty.
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        if (error)
            *error = QStringLiteral("pdftotext failed: ") +
                     QString::fromUtf8(process.readAllStandardError()) + process.errorString();
        return {};
    }
    QList<Page> pages;
    // The output is read only once the process has ended; the "-" argument makes pdftotext write
    // to stdout.
    QXmlStreamReader xml(process.readAllStandardOutput());
    while (!xml.atEnd()) {
        // Only start tags are acted on, so which page and line receive a word depends on which was
        // appended last, not on tracking end tags.
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == u"page") {
            Page page;
            page.width = a.value(QLatin1String("width")).toDouble();
            page.height = a.value(QLatin1String("height")).toDouble();
            pages.append(page);
        } else if (xml.name() == u"line" && !pages.isEmpty()) {
            pages.last().lines.append(QList<Box>());
        } else if (xml.name() == u"word" && !pages.isEmpty() && !pages.last().lines.isEmpty()) {
            Box box;
            box.xMin = a.value(QLatin1String("xMin")).toDouble();
            box.yMin = a.value(QLatin1String("yMin")).toDouble();
            box.xMax = a.value(QLatin1String("xMax")).toDouble();
            box.yMax = a.value(QLatin1String("yMax")).toDouble();
            // readElementText consumes up to the word's end tag, so the loop goes on after this
            // word.
            box.text = xml.readElementText();
            // Ligature glyphs read back as their letters.
            box.text.replace(QChar(0xFB00), QLatin1String("ff"));
            box.text.replace(QChar(0xFB01), QLatin1String("fi"));
            box.text.replace(QChar(0xFB02), QLatin1String("fl"));
            box.text.replace(QChar(0xFB03), QLatin1String("ffi"));
            box.text.replace(QChar(0xFB04), QLatin1String("ffl"));
            pages.last().lines.last().append(box);
        }
    }
    // A parse error keeps the pages read so far; error is set only when a pointer was given.
    if (xml.hasError() && error)
        *error = xml.errorString();
    return pages;
}

QList<Box> findAll(const Page &page, const QString &phrase) {
    // Runs of blanks collapse, so "a  b" looks for the words a and b; a phrase of blanks alone
    // finds nothing.
    const QStringList words = phrase.split(u' ', Qt::SkipEmptyParts);
    QList<Box> found;
    if (words.isEmpty())
        return found;
    for (const QList<Box> &line : page.lines) {
        // Matches are exact and case-sensitive, never span lines, and may overlap: "a a" on a line
        // of three a's gives boxes at words 0 and 1.
        for (qsizetype i = 0; i + words.size() <= line.size(); ++i) {
            bool match = true;
            for (qsizetype w = 0; w < words.size() && match; ++w)
                match = line.at(i + w).text == words.at(w);
            if (!match)
                continue;
            // The box starts as the first word's and widens over each later word: the smallest min
            // edges and the largest max edges.
            Box box = line.at(i);
            for (qsizetype w = 1; w < words.size(); ++w) {
                const Box &b = line.at(i + w);
                box.xMin = qMin(box.xMin, b.xMin);
                box.yMin = qMin(box.yMin, b.yMin);
                box.xMax = qMax(box.xMax, b.xMax);
                box.yMax = qMax(box.yMax, b.yMax);
            }
            // The box carries the phrase as given, not the words' own texts.
            box.text = phrase;
            found.append(box);
        }
    }
    return found;
}

// The first match in line order, then left to right within a line.
std::optional<Box> find(const Page &page, const QString &phrase) {
    const QList<Box> all = findAll(page, phrase);
    if (all.isEmpty())
        return std::nullopt;
    return all.first();
}

// Lines are joined by newlines with none at the end; a line without words gives an empty text
// line.
QString text(const Page &page) {
    QStringList lines;
    for (const QList<Box> &line : page.lines) {
        QStringList words;
        for (const Box &b : line)
            words << b.text;
        lines << words.join(u' ');
    }
    return lines.join(u'\n');
}

// -xml gives fontspec and text elements, -i ignores images, and -zoom 1 keeps positions in
// unscaled points.
QList<StyledPiece> styledPieces(const QString &pdfPath, QString *error) {
    QProcess process;
    process.start(QStringLiteral("pdftohtml"),
                  {QStringLiteral("-xml"), QStringLiteral("-i"), QStringLiteral("-stdout"),
                   QStringLiteral("-zoom"), QStringLiteral("1"), pdfPath});
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        if (error)
            *error = QStringLiteral("pdftohtml failed: ") +
                     QString::fromUtf8(process.readAllStandardError()) + process.errorString();
        return {};
    }
    struct Font {
        QString family;
        double size = 0;
        QString color;
    };
    // A text whose font id has no fontspec read before it gets a default Font: empty family and
    // colour, size 0.
    QHash<QString, Font> fonts;
    QList<StyledPiece> pieces;
    // Counts page elements, so the first page is 1 and a text before any page gets 0.
    int page = 0;
    QXmlStreamReader xml(process.readAllStandardOutput());
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == u"page") {
            ++page;
        } else if (xml.name() == u"fontspec") {
            // Colours are lower-cased, so a comparison with "#000080" holds whatever case the tool
            // wrote.
            fonts.insert(a.value(QLatin1String("id")).toString(),
                         {a.value(QLatin1String("family")).toString(),
                          a.value(QLatin1String("size")).toDouble(),
                          a.value(QLatin1String("color")).toString().toLower()});
        } else if (xml.name() == u"text") {
            const Font font = fonts.value(a.value(QLatin1String("font")).toString());
            StyledPiece piece;
            piece.family = font.family;
            piece.size = font.size;
            piece.color = font.color;
            piece.page = page;
            piece.top = a.value(QLatin1String("top")).toDouble();
            piece.left = a.value(QLatin1String("left")).toDouble();
            // The text, and whether pdftohtml marks it bold.
            int depth = 1;
            // depth is 1 for the text element itself; the loop reads its children up to its own
            // end tag and collects their character data, so "<text><b>Total</b> 12</text>" gives
            // "Total 12".
            while (depth > 0 && !xml.atEnd()) {
                const QXmlStreamReader::TokenType token = xml.readNext();
                if (token == QXmlStreamReader::StartElement) {
                    ++depth;
                    // A b element anywhere inside marks the whole piece bold, even when it covers
                    // only part of the text.
                    piece.bold = piece.bold || xml.name() == u"b";
                } else if (token == QXmlStreamReader::EndElement) {
                    --depth;
                } else if (token == QXmlStreamReader::Characters) {
                    piece.text += xml.text();
                }
            }
            // A font name containing Bold in any case also counts as bold, even without a b tag.
            piece.bold = piece.bold || piece.family.contains(QLatin1String("Bold"), Qt::CaseInsensitive);
            pieces.append(piece);
        }
    }
    if (xml.hasError() && error)
        *error = xml.errorString();
    return pieces;
}

} // namespace PdfText
