/*
 * Turns a style-sheet text into a list of StyleClass rules, lets callers edit them, and writes
 * them back out. Each rule holds a comment, a selector name, and parallel property and value
 * lists, or a raw block when its body holds braces. LoadStylesFromText normalises whitespace and
 * walks the top-level braces outside comments and quoted strings. CreateStyle and readPrelude
 * split each rule. SaveStylesToString writes every rule after a comment line and then any text
 * left unparsed. The editing methods keep the two lists of a rule the same length, and every
 * reader checks that they are.
 */
#include "core/styles/CSSengine.h"

#include "core/platform/BackgroundTask.h"
#include "core/platform/HexDigits.h"

namespace {

const QString kLineEnd = QStringLiteral("\n");

// Checks the bounds first, so a match at the last character is false and not out of range.
bool at(const QString &text, qsizetype i, char16_t a, char16_t b) {
    return i + 1 < text.size() && text.at(i) == QChar(a) && text.at(i + 1) == QChar(b);
}

// The position after a comment or quoted string that starts at i, or i when
// none starts there. A comment or string without its end runs to the end of
// the text.
qsizetype skipCommentOrString(const QString &text, qsizetype i) {
    if (at(text, i, u'/', u'*')) {
        const qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
        return end < 0 ? text.size() : end + 2;
    }
    const QChar c = text.at(i);
    if (c == u'"' || c == u'\'') {
        qsizetype j = i + 1;
        while (j < text.size() && text.at(j) != c) {
            // A backslash skips the next character, so an escaped quote does not end the string.
            if (text.at(j) == u'\\')
                ++j;
            ++j;
        }
        // The closing quote is consumed. qMin keeps an unclosed string, or a backslash at the very
        // end, from pointing past the text.
        return qMin(j + 1, text.size());
    }
    return i;
}

// The first position from `from` on of one of the characters, outside
// comments and quoted strings; -1 when there is none.
qsizetype findOutside(const QString &text, qsizetype from, QStringView characters) {
    qsizetype i = from;
    while (i < text.size()) {
        const qsizetype skipped = skipCommentOrString(text, i);
        if (skipped != i)
            i = skipped;
        else if (characters.contains(text.at(i)))
            return i;
        else
            ++i;
    }
    return -1;
}

// The "}" that closes the "{" at open, or -1.
qsizetype matchingBrace(const QString &text, qsizetype open) {
    // Counts from the opening brace itself. Example: in "a{b{}c}" with open 1, the depth goes 1,
    // 2, 1, 0 and the result is 6. Braces inside comments or strings do not count.
    int depth = 0;
    for (qsizetype i = open; (i = findOutside(text, i, u"{}")) >= 0; ++i) {
        depth += text.at(i) == u'{' ? 1 : -1;
        if (depth == 0)
            return i;
    }
    return -1;
}

bool holdsBrace(const QString &text) {
    return findOutside(text, 0, u"{}") >= 0;
}

// The declarations of a rule body, cut at ";" outside comments, quotes and
// parentheses.
QStringList declarationFields(const QString &body) {
    QStringList fields;
    QString field;
    int parens = 0;
    QChar quote;
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar c = body.at(i);
        // A comment is copied whole into the field, so a ";" inside it never splits a declaration.
        if (quote.isNull() && at(body, i, u'/', u'*')) {
            const qsizetype end = skipCommentOrString(body, i);
            field += QStringView(body).mid(i, end - i);
            i = end - 1;
            continue;
        }
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'(') {
            ++parens;
        } else if (c == u')') {
            // A stray ")" cannot drive the count below zero and keep later ";" from splitting.
            parens = qMax(0, parens - 1);
        } else if (c == u';' && parens == 0) {
            fields << field;
            field.clear();
            continue;
        }
        field += c;
    }
    // The last field is always added, even when empty. A body ending in ";" yields an empty last
    // field, which CreateStyle drops.
    fields << field;
    return fields;
}

// Comment and selector of a rule's text before its "{" (already normalised).
void readPrelude(const QString &prelude, StyleClass &style) {
    // The first comment outside a quoted string.
    qsizetype open = -1;
    // Only the first comment becomes the rule's comment. Any later comment stays inside the
    // selector text.
    for (qsizetype i = 0; i < prelude.size();) {
        if (at(prelude, i, u'/', u'*')) {
            open = i;
            break;
        }
        const qsizetype skipped = skipCommentOrString(prelude, i);
        i = skipped != i ? skipped : i + 1;
    }
    // With no comment the whole prelude is the selector, and the comment stays empty.
    if (open < 0) {
        style.name = prelude.trimmed();
        return;
    }
    const qsizetype close = prelude.indexOf(QLatin1String("*/"), open + 2);
    const qsizetype commentEnd = close < 0 ? prelude.size() : close;
    style.comment = prelude.mid(open + 2, commentEnd - open - 2).trimmed();
    const QString after = close < 0 ? QString() : prelude.mid(close + 2);
    // Text before the comment (an @import line, say) stays with the selector.
    const QString before = prelude.left(open).trimmed();
    style.name = before.isEmpty() ? after.trimmed() : QString(before + u' ' + after.trimmed()).trimmed();
}

QString commentLine(const StyleClass &style) {
    return QStringLiteral("/* ") + style.comment + QStringLiteral(" */") + kLineEnd;
}

// The first "#" of a value and the count of hexadecimal digits after it.
bool colorToken(const QString &value, qsizetype &hash, qsizetype &digits) {
    // Reports true for any "#", even one with no digits after it. Callers decide what zero digits
    // mean.
    hash = value.indexOf(u'#');
    if (hash < 0)
        return false;
    digits = 0;
    while (hash + 1 + digits < value.size() && HexDigits::value(value.at(hash + 1 + digits)) >= 0)
        ++digits;
    return true;
}

} // namespace

QString CSSengine::StripOthers(const QString &text) {
    QString out = text;
    // Blanks are collapsed before the removals, so a removal can leave a new pair. "a \t b"
    // becomes "a  b" on the first pass and "a b" only on the second.
    while (out.contains(QLatin1String("  ")))
        out.replace(QLatin1String("  "), QLatin1String(" "));
    out.remove(QChar(13));
    out.remove(QChar(10));
    out.remove(QChar(9));
    out.remove(QChar(3));
    return out;
}

// Splits at the first colon, so a colon inside the value stays in the value. Without a colon the
// whole text is the property and the value is empty.
QString CSSengine::GetStyleProperty(const QString &declaration) {
    const qsizetype colon = declaration.indexOf(u':');
    return (colon < 0 ? declaration : declaration.left(colon)).trimmed();
}

QString CSSengine::GetStyleValue(const QString &declaration) {
    const qsizetype colon = declaration.indexOf(u':');
    return colon < 0 ? QString() : declaration.mid(colon + 1).trimmed();
}

StyleClass CSSengine::CreateStyle(const QString &ruleText) {
    StyleClass style;
    const QString text = ruleText.trimmed();
    // The "{" of the rule: the first one outside a comment or a string.
    const qsizetype brace = findOutside(text, 0, u"{");
    if (brace < 0) {
        readPrelude(text, style);
        return style;
    }
    readPrelude(text.left(brace), style);
    QString body = text.mid(brace + 1).trimmed();
    // Only one "}" is removed, the one that closes the rule.
    if (body.endsWith(u'}'))
        body.chop(1);
    // Each declaration is added in order. Duplicate properties are kept, which ReplaceStyleValue
    // relies on when it changes the last one.
    for (const QString &raw : declarationFields(body)) {
        QString field = raw.trimmed();
        // A field whose quote or parenthesis never closes runs to the end and
        // takes the ";" after it: that ";" is the one the written form adds.
        while (field.endsWith(u';'))
            field = field.chopped(1).trimmed();
        if (field.isEmpty())
            continue;
        style.properties << GetStyleProperty(field);
        style.values << GetStyleValue(field);
    }
    return style;
}

// Both styles and trailingText are replaced, so loading a sheet discards every earlier rule and
// edit.
void CSSengine::LoadStylesFromText(const QString &sheet) {
    styles.clear();
    trailingText.clear();
    // Twice: deleting a TAB or line end between two blanks leaves two blanks,
    // and a text read must read the same when written and read again.
    const QString text = StripOthers(StripOthers(sheet));
    qsizetype ruleStart = 0;
    qsizetype i = 0;
    while ((i = findOutside(text, i, u"{")) >= 0) {
        const qsizetype close = matchingBrace(text, i);
        if (close < 0)
            break; // an open rule: kept as written below
        // A rule's prelude runs from the end of the previous rule, so comments or text between
        // rules become part of the next rule's prelude.
        const QString prelude = text.mid(ruleStart, i - ruleStart);
        const QString body = text.mid(i + 1, close - i - 1);
        StyleClass style;
        // A body with braces of its own (nested rules) is kept verbatim as a block, because
        // splitting it at ";" would break the inner rules.
        if (holdsBrace(body)) {
            readPrelude(prelude, style);
            style.isBlock = true;
            style.block = body;
        } else {
            style = CreateStyle(prelude + u'{' + body + u'}');
        }
        styles.append(style);
        BackgroundTask::yield();
        ruleStart = i = close + 1;
    }
    // Text after the last complete rule, including an unclosed rule, is kept as written. Text that
    // is only whitespace is dropped.
    const QString rest = text.mid(ruleStart);
    if (!rest.trimmed().isEmpty())
        trailingText = rest;
}

QString CSSengine::SaveStylesToString() const {
    QString out;
    for (const StyleClass &style : styles) {
        out += commentLine(style);
        if (style.isBlock) {
            // A block is written on one line with its body exactly as read, so it round-trips
            // unchanged.
            out += style.name + QStringLiteral(" {") + style.block + u'}' + kLineEnd;
            continue;
        }
        out += style.name + QStringLiteral(" {") + kLineEnd;
        // The pairs stop at the shorter of the two lists, so mismatched lists never read past
        // either one.
        for (qsizetype j = 0; j < style.properties.size() && j < style.values.size(); ++j)
            out +=
                u'\t' + style.properties.at(j) + QStringLiteral(": ") + style.values.at(j) + u';' + kLineEnd;
        out += u'}' + kLineEnd;
    }
    // The leftover text is appended as read, with no line end added.
    out += trailingText;
    return out;
}

// The new rule has no comment and no declarations. A selector that already exists is added again,
// not merged.
void CSSengine::AddStyle(const QString &selector) {
    StyleClass style;
    style.name = selector;
    styles.append(style);
}

void CSSengine::DeleteStyle(int styleIndex) {
    if (validStyle(styleIndex))
        styles.removeAt(styleIndex);
}

void CSSengine::AddProperty(int styleIndex, const QString &name, const QString &value) {
    // A block's body is raw text with no lists, so properties cannot be added to it.
    if (!validStyle(styleIndex) || styles.at(styleIndex).isBlock)
        return;
    StyleClass &style = styles[styleIndex];
    style.properties << name;
    style.values << value;
}

void CSSengine::DeleteProperty(int styleIndex, int propertyIndex) {
    if (!validStyle(styleIndex))
        return;
    StyleClass &style = styles[styleIndex];
    if (propertyIndex < 0 || propertyIndex >= style.properties.size() || propertyIndex >= style.values.size())
        return;
    // Both lists lose the same entry, which keeps each property paired with its value.
    style.properties.removeAt(propertyIndex);
    style.values.removeAt(propertyIndex);
}

void CSSengine::ChangePropertyValue(int styleIndex, int propertyIndex, const QString &value) {
    if (!validStyle(styleIndex))
        return;
    StyleClass &style = styles[styleIndex];
    // Only the value list is bounds-checked. A block has empty lists, so nothing changes for it.
    if (propertyIndex >= 0 && propertyIndex < style.values.size())
        style.values[propertyIndex] = value;
}

// The selector and the property are matched without regard to case. Only the first matching rule
// that has the property is changed. When nothing matches, nothing is added.
void CSSengine::ReplaceStyleValue(const QString &selector, const QString &propertyName,
                                  const QString &value) {
    for (StyleClass &style : styles) {
        if (style.isBlock || style.name.compare(selector, Qt::CaseInsensitive) != 0)
            continue;
        // The search runs from the last declaration back, so the last of duplicate properties, the
        // one that takes effect, is the one changed.
        for (qsizetype j = qMin(style.properties.size(), style.values.size()) - 1; j >= 0; --j) {
            if (style.properties.at(j).compare(propertyName, Qt::CaseInsensitive) == 0) {
                style.values[j] = value;
                return;
            }
        }
    }
}

QStringList CSSengine::styleNames() const {
    QStringList names;
    for (const StyleClass &style : styles)
        names << style.name;
    return names;
}

QList<QPair<QString, QString>> CSSengine::styleProperties(int styleIndex) const {
    QList<QPair<QString, QString>> rows;
    if (!validStyle(styleIndex))
        return rows;
    const StyleClass &style = styles.at(styleIndex);
    // Lists of different lengths give no rows at all, rather than pairing the wrong entries.
    if (style.properties.size() != style.values.size())
        return rows;
    for (qsizetype j = 0; j < style.properties.size(); ++j)
        rows.append({style.properties.at(j), style.values.at(j)});
    return rows;
}

QString CSSengine::styleComment(int styleIndex) const {
    return validStyle(styleIndex) ? styles.at(styleIndex).comment : QString();
}

// Returns 1 for any value with a "#", whether or not hex digits follow it.
int CSSengine::ValueType(const QString &value) {
    return value.contains(u'#') ? 1 : 0;
}

QString CSSengine::ColorToHtmlHex(RgbColor color) {
    // Masks to 24 bits and writes six upper-case digits: 0x00ff80 gives "#00FF80".
    return QStringLiteral("#%1").arg(color.rgb() & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
}

RgbColor CSSengine::HtmlHexToColor(const QString &text) {
    qsizetype hash = 0;
    qsizetype digits = 0;
    if (!colorToken(text, hash, digits) || digits == 0)
        return RgbColor{};
    const QStringView token = QStringView(text).mid(hash + 1, digits);
    // Three digits are shorthand: each digit times 17 doubles it, so "#f80" gives 255, 136, 0.
    if (digits == 3) {
        const auto doubled = [&](int i) { return HexDigits::value(token.at(i)) * 17; };
        return RgbColor{doubled(0), doubled(1), doubled(2)};
    }
    // Any other count is read as one hexadecimal number of at most its first eight digits.
    unsigned n = 0;
    for (QChar c : token.left(8))
        n = n * 16 + unsigned(HexDigits::value(c));
    return RgbColor::fromRgb(n);
}

QString CSSengine::ReplaceColorToken(const QString &value, RgbColor color) {
    qsizetype hash = 0;
    qsizetype digits = 0;
    // A value with no "#" is replaced entirely by the colour.
    if (!colorToken(value, hash, digits))
        return ColorToHtmlHex(color);
    QString out = value;
    // Only "#" and its digits are replaced, so "1px solid #ccc" keeps "1px solid ". With no
    // digits, only the "#" is replaced.
    out.replace(hash, digits + 1, ColorToHtmlHex(color));
    return out;
}
