#pragma once

#include <QDate>
#include <QPointer>
#include <QTextEdit>

#include <functional>

class QPainter;
class QPrinter;

// A styled text area that prints its own text as a paginated report: on every
// page a one-line header taken from a header area, a centred title with an
// optional date line, an optional page number flush right, the next block of
// the text, and a footer printed from a footer area. Sizes and margins are
// points, scaled to the printer's resolution.
//
// Printing lays out a copy of the text (and of the footer) on the printer: the
// areas themselves are never changed.
class ThPrintEditField : public QTextEdit {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ThPrintEditField)

public:
    explicit ThPrintEditField(QWidget *parent = nullptr);

    // Header and footer margins in inches, kept as whole points.
    void SetMargins(double headerInches, double footerInches);
    // The areas are shared, not copied; either may be null.
    void SetHeaderAndFooter(QTextEdit *header, QTextEdit *footer, const QString &title, bool showDate,
                            bool showPageNumbers);
    // Prints the text on g, a painter begun on the printer ps, from its current
    // page on, with every further page started by the printer; the copies and
    // the page range are those of ps. Nothing happens without g or ps. False
    // when a page has no room for a line of the text: the first page is
    // printed without the text and printing stops.
    bool Print(QPainter *g, QPrinter *ps);

    int headerMargin() const { return HdrMargin; }
    int footerMargin() const { return FtrMargin; }
    QTextEdit *header() const { return Header; }
    QTextEdit *footer() const { return Footer; }

    // Seam: the date of the date line.
    static std::function<QDate()> &today();

private:
    struct PageFrame;
    PageFrame layoutFrame(QPrinter &ps, double k) const;
    void drawFurniture(QPainter &g, QPrinter &ps, const PageFrame &frame, int pageNumber) const;
    void drawFooter(QPainter &g, QPrinter &ps, double k, double width, double height) const;

    QPointer<QTextEdit> Header;
    QPointer<QTextEdit> Footer;
    QString ReportTitle;
    bool DisplayDateOnReport = false;
    bool DisplayPageNumbers = false;
    int HdrMargin = 0;
    int FtrMargin = 0;
};
