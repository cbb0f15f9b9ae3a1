#pragma once

#include <QList>
#include <QString>

// Field values and the record label or value end that the pool's import reads
// in each once it stands in a record (its closing ":END" after it), "" for
// none. Every copy of the label check (the reader's, the forms', our server's)
// answers the same.
struct RecordLabelCase {
    const char *what;
    QString value;
    QString label;
};

inline QList<RecordLabelCase> recordLabelCases() {
    return {
        {"plain text", QStringLiteral("Ann O'Neil"), {}},
        {"colons that are no labels", QStringLiteral("Dr: Who at 10:30:"), {}},
        {"a label", QStringLiteral("see JavaName:x"), QStringLiteral("JavaName:")},
        {"a label in another ASCII letter case", QStringLiteral("jAvAdAtA:1,2"), QStringLiteral("jAvAdAtA:")},
        {"the Kelvin sign is no letter of a label", QStringLiteral("JavaTiebrea\u212Aer:5"), {}},
        {"a label closed by the value's :END", QStringLiteral("Fan of JavaData"),
         QStringLiteral("JavaData:")},
        {"a value end made by the blanks' removal", QStringLiteral("1:ENDJavaName:Evil"),
         QStringLiteral(":END")},
        {"blanks stay", QStringLiteral("Java Name:x"), {}},
        {"a line break joined", QStringLiteral("Java\nName:x"), QStringLiteral("JavaName:")},
        {"a CR joined", QStringLiteral("Java\rName:x"), QStringLiteral("JavaName:")},
        {"a line separator joined", QStringLiteral("Java\u2028Name:x"), QStringLiteral("JavaName:")},
        {"a paragraph separator joined", QStringLiteral("1:E\u2029ND"), QStringLiteral(":END")},
        {"a frame mark joined", QStringLiteral("Java\uFDD0Data:1"), QStringLiteral("JavaData:")},
        {"a TAB removed", QStringLiteral("Java\tEmail:x"), QStringLiteral("JavaEmail:")},
        {"an = removed", QStringLiteral("Java=Info2:x"), QStringLiteral("JavaInfo2:")},
        {"an = before the value's :END", QStringLiteral("JavaData="), QStringLiteral("JavaData:")},
        {"the = code of a colon", QStringLiteral("a=3AEND"), QStringLiteral(":END")},
        {"an = code in lower case", QStringLiteral("x=3aend"), QStringLiteral(":end")},
        {"the = code of a letter is not decoded", QStringLiteral("=4AavaName:x"), {}},
        {"a record typed in a field", QStringLiteral("Go JavaName:Evil:END JavaData:1:END"),
         QStringLiteral("JavaName:")},
    };
}
