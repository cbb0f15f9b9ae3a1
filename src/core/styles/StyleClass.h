#pragma once

#include <QString>
#include <QStringList>

// One rule of a web style sheet: its comment, selector and declarations.
// properties and values always have the same length; position j of values
// belongs to position j of properties.
//
// A rule that holds rules of its own (an @media block, say) cannot be edited
// by declarations: it is kept as written, its inner text in block.
class StyleClass {
public:
    QString comment; // text of the comment before the rule, without delimiters
    QString name;    // the selector
    QStringList properties;
    QStringList values;
    QString block;        // a nested block's text between its braces, as written
    bool isBlock = false; // the rule is a nested block

    friend bool operator==(const StyleClass &, const StyleClass &) = default;
};
