/*
 * Renders a ListBoxModel as column-aligned text, tab-separated text or an XML document, and can
 * save the XML to a file through AtomicFile. The aligned form first measures every column into the
 * shared list that ColLength returns, then pads each visible field to its column's width plus the
 * gap. AddSpaces therefore relies on SetColumnLenghts having just filled that list. The XML form
 * turns headings into element names with xmlElementName and cleans each cell with xmlCellText
 * before QXmlStreamWriter builds the text.
 */
#include "core/store/ListboxToText.h"

#include <QXmlStreamWriter>

#include "core/platform/AtomicFile.h"
#include "core/store/ControlModels.h"

namespace ListboxToText {

namespace {
const QLatin1String kLineEnd("\n");

// XML 1.0 allows TAB, LF, CR and the characters from 0x20 upward except 0xFFFE and 0xFFFF; the
// caller handles surrogates before this check.
bool validXmlChar(char16_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c != 0xFFFE && c != 0xFFFF);
}
} // namespace

QString xmlElementName(const QString &heading) {
    QString name;
    // The extra place leaves room for the prefix added below.
    name.reserve(heading.size() + 1);
    for (QChar c : heading) {
        if (c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-') || c == QLatin1Char('.'))
            name.append(c);
        else
            name.append(QLatin1Char('_'));
    }
    // A name must start with a letter or '_' and may not begin with "xml": "2nd Qty" becomes
    // "_2nd_Qty", "xmlData" becomes "_xmlData", and an empty heading becomes "_". Equal headings
    // give equal names.
    if (name.isEmpty() || !(name.at(0).isLetter() || name.at(0) == QLatin1Char('_')) ||
        name.startsWith(QLatin1String("xml"), Qt::CaseInsensitive))
        name.prepend(QLatin1Char('_'));
    return name;
}

QString xmlCellText(const QString &cell) {
    QString out;
    out.reserve(cell.size());
    const qsizetype n = cell.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = cell.at(i);
        if (c == QChar(31)) {
            out.append(kLineEnd);
        } else if (c.isHighSurrogate()) {
            if (i + 1 < n && cell.at(i + 1).isLowSurrogate()) {
                out.append(c).append(cell.at(i + 1));
                ++i;
            }
        } else if (!c.isLowSurrogate() && validXmlChar(c.unicode())) {
            out.append(c);
        }
    }
    return out;
}

QList<qint32> &ColLength() {
    // One list for the whole program, overwritten by every measurement.
    static QList<qint32> lengths;
    return lengths;
}

void SetColumnLenghts(const ListBoxModel &listBox) {
    QList<qint32> &lengths = ColLength();
    // fill with a size also resizes, so the list holds exactly columnCount entries; a negative
    // count gives an empty list.
    lengths.fill(0, qMax(0, listBox.columnCount));
    for (int c = 0; c < lengths.size(); ++c) {
        if (listBox.hasHeading)
            lengths[c] = qint32(listBox.heading(c).size());
        for (int r = 0; r < listBox.rowCount(); ++r)
            lengths[c] = qMax(lengths[c], qint32(listBox.cell(r, c).size()));
    }
}

QString AddSpaces(const QString &text, int width, int gap) {
    const qsizetype target = qsizetype(width) + gap;
    // With width 5 and gap 2, "abc" gets four blanks to reach 7. A text already that long is
    // returned unchanged.
    if (text.size() >= target)
        return text;
    return text + QString(target - text.size(), QLatin1Char(' '));
}

QString ToSpaceDelimitedText(const ListBoxModel &listBox, int gap) {
    // Widths are measured again on each call, so they always belong to this list box; hidden
    // columns are measured but not written.
    SetColumnLenghts(listBox);
    const QList<qint32> &lengths = ColLength();
    QString out;
    auto line = [&](auto textOf) {
        for (int c = 0; c < listBox.columnCount; ++c) {
            if (listBox.columnVisible(c))
                out.append(AddSpaces(textOf(c), lengths.at(c), gap));
        }
        out.append(kLineEnd);
    };
    if (listBox.hasHeading)
        line([&](int c) { return listBox.heading(c); });
    for (int r = 0; r < listBox.rowCount(); ++r)
        line([&](int c) { return listBox.cell(r, c); });
    return out;
}

QString ToTabDelimitedText(const ListBoxModel &listBox, const QString &) {
    QString out;
    auto line = [&](auto textOf) {
        bool first = true;
        for (int c = 0; c < listBox.columnCount; ++c) {
            if (!listBox.columnVisible(c))
                continue;
            if (!first)
                out.append(QLatin1Char('\t'));
            out.append(textOf(c));
            first = false;
        }
        out.append(kLineEnd);
    };
    if (listBox.hasHeading)
        line([&](int c) { return listBox.heading(c); });
    for (int r = 0; r < listBox.rowCount(); ++r)
        line([&](int c) { return listBox.cell(r, c); });
    return out;
}

QString ToXMLFile(const ListBoxModel &listBox, const QString &path, bool *ok, QString *error) {
    QString text;
    QXmlStreamWriter xml(&text);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("Contents"));
    QStringList names;
    // Every column gets a name from its heading, including hidden columns and list boxes that show
    // no headings, so each row has one element per column.
    for (int c = 0; c < listBox.columnCount; ++c)
        names.append(xmlElementName(listBox.heading(c)));
    for (int r = 0; r < listBox.rowCount(); ++r) {
        xml.writeStartElement(QStringLiteral("ListRow"));
        for (int c = 0; c < listBox.columnCount; ++c)
            xml.writeTextElement(names.at(c), xmlCellText(listBox.cell(r, c)));
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();

    // ok first reflects only the building of the document; a failed save below turns it false.
    if (ok)
        *ok = !xml.hasError();
    if (xml.hasError()) {
        if (error)
            *error = QStringLiteral("The XML document could not be built.");
        return text;
    }
    if (!path.isEmpty()) {
        // The file is saved as UTF-8. If the save fails, the returned text is still the complete
        // document.
        const AtomicFile::Result written = AtomicFile::write(path, text.toUtf8());
        if (!written.ok()) {
            if (error)
                *error = written.message(path);
            if (ok)
                *ok = false;
        }
    }
    return text;
}

} // namespace ListboxToText
