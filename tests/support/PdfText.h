#pragma once

#include <QList>
#include <QString>

#include <optional>

// The words of a PDF file with their boxes, as pdftotext -bbox-layout (from
// poppler-utils) reads them: points from the top-left corner of the page.
namespace PdfText {

struct Box {
    QString text;
    double xMin = 0;
    double yMin = 0;
    double xMax = 0;
    double yMax = 0;
    double centreX() const { return (xMin + xMax) / 2; }
};

struct Page {
    double width = 0;
    double height = 0;
    QList<QList<Box>> lines; // the words of each line, in order
};

// The pages of a PDF file; empty (and the reason in error) when it cannot be read.
QList<Page> read(const QString &pdfPath, QString *error = nullptr);

// Every place where the words of phrase stand one after the other on a line,
// as one box over them.
QList<Box> findAll(const Page &page, const QString &phrase);
std::optional<Box> find(const Page &page, const QString &phrase);
// All words of the page joined by blanks, line by line.
QString text(const Page &page);

// A piece of text with its font, as pdftohtml reads it: the font's name in
// the file ("LiberationSans-Bold"), its size in points, bold, and the colour
// ("#000080"); its top left corner in points from the page's.
struct StyledPiece {
    QString text;
    QString family;
    double size = 0;
    bool bold = false;
    QString color;
    int page = 0; // from 1
    double top = 0;
    double left = 0;
};

// Every piece of text of a PDF file with its font; empty (and the reason in
// error) when it cannot be read.
QList<StyledPiece> styledPieces(const QString &pdfPath, QString *error = nullptr);

} // namespace PdfText
