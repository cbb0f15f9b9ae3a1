#pragma once

#include <QList>
#include <QString>

// One cell of a report's raw rows and of its table: the shown text and what
// kind of cell it is. The kind travels as data beside the text, so a name or
// team typed by anyone can never turn into a link, a mark or an image.
//
// Texts use character 31 for a line break inside the cell.
struct ReportCell {
    enum class Kind : quint8 {
        Text,       // plain text
        Link,       // text linked to target (an address)
        Correct,    // a correct pick
        Eliminated, // a pick of an eliminated team
        Image,      // target (image markup the program made) shown before the text
    };

    QString text;
    QString target; // Link: the address; Image: the image markup
    Kind kind = Kind::Text;
    bool italic = false;

    static ReportCell plain(const QString &text) { return ReportCell{text, QString(), Kind::Text, false}; }
    static ReportCell link(const QString &text, const QString &address) {
        return ReportCell{text, address, Kind::Link, false};
    }
    static ReportCell correct(const QString &text) {
        return ReportCell{text, QString(), Kind::Correct, false};
    }
    static ReportCell eliminated(const QString &text) {
        return ReportCell{text, QString(), Kind::Eliminated, false};
    }
    static ReportCell image(const QString &text, const QString &markup) {
        return ReportCell{text, markup, Kind::Image, false};
    }
    ReportCell italicized(bool on = true) const {
        ReportCell c = *this;
        c.italic = on;
        return c;
    }

    bool operator==(const ReportCell &other) const = default;

    // The cell written in the older in-band form, where markers follow the
    // text: "#lnk#" and an address, "#correct#", "#strikethru#", "#image#" and
    // image markup, each taking effect only when it occurs exactly once (the
    // first of them, in this order, that does), and "#cellitalic#" before it.
    // Only for texts the program writes whole, never for a text that holds
    // anything typed or downloaded.
    static ReportCell fromMarkup(const QString &raw);
};

// One raw row of a report: one cell per value the report's columns can show.
using ReportRow = QList<ReportCell>;
// The raw rows of a report table (shared, not copied, between the tables that
// show them).
using ReportRows = QList<ReportRow>;

namespace ReportRowsText {
// Rows of plain cells from lines of TAB-separated texts (nothing in a text is
// read as a marker).
ReportRows fromPlainLines(const QStringList &lines);
} // namespace ReportRowsText
