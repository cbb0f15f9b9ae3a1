#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "core/store/RgbColor.h"
#include "core/styles/StyleClass.h"

// One web style sheet as an ordered list of rules, read from and written back
// to the style sheet text the pool stores under "MasterStyles.css" and
// "BracketStyles.css", with the editing operations of the style sheet editor.
//
// Written form, per rule: "/* comment */", the selector followed by " {", one
// line per declaration (TAB, property, ": ", value, ";") and "}", every line
// ended by a line feed. A sheet in that form reads back into equal rules and
// writes back byte for byte.
//
// Reading first collapses runs of blanks and drops line ends and TABs, then
// cuts the text into rules at the braces outside comments and quoted strings.
// What the rules cannot hold is kept: a nested block (such as @media) stays
// one rule with its inner text, and text after the last rule is written back
// after the rules. A value is everything after its property's ":", so values
// such as url(http://...) survive; ";" inside comments, quotes or parentheses
// does not end a declaration. Any text written reads back into the same rules.
class CSSengine {
public:
    QList<StyleClass> styles;
    QString trailingText; // after the last rule, as written

    // Replaces the rules by those of a sheet text.
    void LoadStylesFromText(const QString &text);
    // The written form of the rules.
    QString SaveStylesToString() const;

    // One rule from its text (comment, selector, "{", declarations, "}").
    static StyleClass CreateStyle(const QString &ruleText);
    // Runs of blanks become one blank, then CR, LF, TAB and character 3 go.
    static QString StripOthers(const QString &text);
    // The text before a declaration's first ":", trimmed (all of it without ":").
    static QString GetStyleProperty(const QString &declaration);
    // The text after a declaration's first ":", trimmed (empty without ":").
    static QString GetStyleValue(const QString &declaration);

    // Editing by position; positions that do not exist change nothing.
    void AddStyle(const QString &selector);
    void DeleteStyle(int styleIndex);
    // Appends a declaration to a rule (not to a nested block).
    void AddProperty(int styleIndex, const QString &name, const QString &value);
    void DeleteProperty(int styleIndex, int propertyIndex);
    void ChangePropertyValue(int styleIndex, int propertyIndex, const QString &value);
    // Sets the value of the last declaration of that property name in the
    // first rule of that selector that declares it (names matched without
    // regard to case); adds nothing when there is none.
    void ReplaceStyleValue(const QString &selector, const QString &propertyName, const QString &value);

    // The selectors, one per rule (the style list).
    QStringList styleNames() const;
    // The (property, value) rows of a rule; none for a position that does not exist.
    QList<QPair<QString, QString>> styleProperties(int styleIndex) const;
    // The comment of a rule; empty for a position that does not exist.
    QString styleComment(int styleIndex) const;
    bool validStyle(int styleIndex) const { return styleIndex >= 0 && styleIndex < styles.size(); }

    // 1 for a colour value (it holds "#"), 0 otherwise.
    static int ValueType(const QString &value);
    // "#RRGGBB", upper-case digits.
    static QString ColorToHtmlHex(RgbColor color);
    // The colour of the first "#" token of a value: six digits RRGGBB, three
    // digits RGB (each doubled, as browsers read them), otherwise the digits
    // read as one number 0xRRGGBB.
    static RgbColor HtmlHexToColor(const QString &text);
    // The value with only its first "#" token replaced by the colour.
    static QString ReplaceColorToken(const QString &value, RgbColor color);
};
