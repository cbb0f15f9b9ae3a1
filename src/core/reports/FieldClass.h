#pragma once

#include <QString>

// One column of a report definition.
class FieldClass {
public:
    bool show = false;     // the column is shown (its check mark in the field list)
    qint32 align = 0;      // alignment code
    qint32 index = 0;      // the column's own index
    qint32 order = 0;      // display order
    qint32 sourceCol = 0;  // the data source column it shows
    QString name;          // heading
    QString webName;       // heading on web pages
    QString width;         // column-width text ("N", "N%", "0", "*", "N*")
    qint32 columnType = 0; // type code
};
