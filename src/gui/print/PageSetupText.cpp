/*
 * Turns a printer's page setup into one line of text and back. write joins key=value parts with
 * semicolons: Paper (only for a named size), Size as width x height in points, Orientation, and
 * Margins as left,top,right,bottom in points. A custom page, for example, gives
 * "Size=612x792;Orientation=Landscape;Margins=36,36,36,36". read takes the parts in any order and
 * ignores unknown or malformed ones. It leaves each printer setting whose part is missing or
 * rejected as it was.
 */
#include "gui/print/PageSetupText.h"

#include <QHash>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QStringList>

#include <cmath>

namespace PageSetupText {

namespace {

// Larger than any paper a printer takes (5 metres), so that a damaged text
// cannot ask for an absurd page.
constexpr double kLargestPoints = 14173.0;

// Accepts only a finite number from 0 to kLargestPoints after trimming. On rejection *value is
// left unchanged.
bool readPoints(const QString &text, double *value) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v) || v < 0 || v > kLargestPoints)
        return false;
    *value = v;
    return true;
}

// Ten significant digits, rather than the default six, keep fractional point sizes close enough
// for read to restore them.
QString points(double value) {
    return QString::number(value, 'g', 10);
}

} // namespace

QString write(const QPrinter &printer) {
    const QPageLayout layout = printer.pageLayout();
    const QSizeF size = layout.pageSize().size(QPageSize::Point);
    const QMarginsF margins = layout.margins(QPageLayout::Point);
    QStringList parts;
    // A custom size has no key, so only its Size is written and read falls back to it.
    if (layout.pageSize().id() != QPageSize::Custom)
        parts << QStringLiteral("Paper=") + QPageSize::key(layout.pageSize().id());
    parts << QStringLiteral("Size=") + points(size.width()) + u'x' + points(size.height());
    parts << QStringLiteral("Orientation=") + (layout.orientation() == QPageLayout::Landscape
                                                   ? QStringLiteral("Landscape")
                                                   : QStringLiteral("Portrait"));
    parts << QStringLiteral("Margins=") + points(margins.left()) + u',' + points(margins.top()) + u',' +
                 points(margins.right()) + u',' + points(margins.bottom());
    return parts.join(u';');
}

void read(const QString &text, QPrinter &printer) {
    QHash<QString, QString> values;
    for (const QString &part : text.split(u';', Qt::SkipEmptyParts)) {
        const qsizetype equals = part.indexOf(u'=');
        // equals > 0 skips parts with no '=' or an empty key. A repeated key keeps its last value,
        // since insert replaces.
        if (equals > 0)
            values.insert(part.left(equals).trimmed(), part.mid(equals + 1).trimmed());
    }

    // The paper: a known paper by its name, else the size it had.
    bool paperSet = false;
    if (values.contains(QStringLiteral("Paper"))) {
        const QString name = values.value(QStringLiteral("Paper"));
        // The name is compared with each page-size id's key. paperSet is true only if the printer
        // accepts the size, so a refused paper falls back to Size.
        for (int id = 0; id <= int(QPageSize::LastPageSize) && !paperSet; ++id) {
            const auto pageId = QPageSize::PageSizeId(id);
            if (pageId != QPageSize::Custom && QPageSize::key(pageId) == name)
                paperSet = printer.setPageSize(QPageSize(pageId));
        }
    }
    if (!paperSet && values.contains(QStringLiteral("Size"))) {
        const QStringList wh = values.value(QStringLiteral("Size")).split(u'x');
        double width = 0;
        double height = 0;
        // A width or height of 0 passes readPoints but is refused here.
        if (wh.size() == 2 && readPoints(wh.at(0), &width) && readPoints(wh.at(1), &height) && width > 0 &&
            height > 0)
            printer.setPageSize(QPageSize(QSizeF(width, height), QPageSize::Point));
    }

    // Any other text, or no Orientation part, leaves the printer's orientation as it was.
    const QString orientation = values.value(QStringLiteral("Orientation"));
    if (orientation == QLatin1String("Landscape"))
        printer.setPageOrientation(QPageLayout::Landscape);
    else if (orientation == QLatin1String("Portrait"))
        printer.setPageOrientation(QPageLayout::Portrait);

    // A missing Margins part splits into one empty element, fails the count of four, and the
    // margins stay as they were.
    const QStringList margins = values.value(QStringLiteral("Margins")).split(u',');
    double m[4] = {0, 0, 0, 0};
    if (margins.size() == 4 && readPoints(margins.at(0), &m[0]) && readPoints(margins.at(1), &m[1]) &&
        readPoints(margins.at(2), &m[2]) && readPoints(margins.at(3), &m[3]))
        printer.setPageMargins(QMarginsF(m[0], m[1], m[2], m[3]), QPageLayout::Point);
}

} // namespace PageSetupText
