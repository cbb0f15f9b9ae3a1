#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// Plain data of the controls whose state the store keeps and the list export
// reads. The widget library copies a QTableWidget or QComboBox into these and
// back (store/StoreWidgets.h); core code and tests use them directly.

// A list box: rows of cells, each cell with an optional tag, selected rows,
// column headings and the column widths.
struct ListBoxModel {
    struct Row {
        QStringList cells; // one text per column (missing cells read as empty)
        QVariantList tags; // one tag per column (missing tags are empty)
        bool selected = false;
    };

    int columnCount = 1;
    QString columnWidths; // the column-widths text, e.g. "40,*,20%"
    bool hasHeading = false;
    QStringList headings;    // one per column
    QList<int> actualWidths; // on-screen width per column; 0 hides it (missing: visible)
    QList<Row> rows;

    int rowCount() const { return int(rows.size()); }
    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString &text);
    QVariant cellTag(int row, int column) const;
    void setCellTag(int row, int column, const QVariant &tag);
    QString heading(int column) const;
    bool columnVisible(int column) const;
    // Appends a row whose first cell holds text.
    void addRow(const QString &firstCell);
};

// A popup menu: its item texts and the selected index (-1: none).
struct PopupMenuModel {
    QStringList items;
    int selectedIndex = -1;
};
