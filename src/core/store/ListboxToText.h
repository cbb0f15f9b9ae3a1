#pragma once

#include <QList>
#include <QString>

struct ListBoxModel;

// Export of a list box as column-aligned text, tab-separated text or XML.
// The two text forms leave out hidden columns; the XML form writes them all.
namespace ListboxToText {

// Widths in characters of the columns last measured.
QList<qint32> &ColLength();

// Measures every column (headings included when shown) into ColLength().
void SetColumnLenghts(const ListBoxModel &listBox);
// Each field padded with blanks to its column's width plus gap; one line per
// row, after a heading line when headings are shown.
QString ToSpaceDelimitedText(const ListBoxModel &listBox, int gap);
// Fields joined by TAB (the separator argument is not used).
QString ToTabDelimitedText(const ListBoxModel &listBox, const QString &separator);
// A "Contents" document with one "ListRow" element per row and one element per
// column, named after its heading (made a valid XML name). With a path, the
// document is also saved there; false in ok, with the reason in error, when
// the document cannot be built or saved (the old file then stays).
QString ToXMLFile(const ListBoxModel &listBox, const QString &path = QString(), bool *ok = nullptr,
                  QString *error = nullptr);
// A heading made a valid XML element name: characters a name cannot hold
// become "_", and a name that cannot start as it is gets a leading "_".
QString xmlElementName(const QString &heading);
// A cell's text as XML character data: the line separator of a multi-line
// cell (character 31) becomes a line end; other characters that XML cannot
// hold are left out.
QString xmlCellText(const QString &cell);
// The text followed by blanks up to width + gap characters.
QString AddSpaces(const QString &text, int width, int gap);

} // namespace ListboxToText
