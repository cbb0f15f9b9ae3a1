/*
 * Renders a small HTML subset into plain text plus style spans. Render runs fixed text passes in
 * order: input carriage returns dropped, break-making tags prefixed with a carriage return, space
 * runs collapsed, list items made bullets, entities decoded, the title taken out and escaped
 * brackets turned into characters 0 and 1. Then scan removes tags left to right and fills the
 * Rendering. Spans are measured on the text as scan leaves it, so every pass must run before it,
 * and the brackets are turned back only after it.
 */
#include "core/styles/HtmlSubset.h"

#include <QHash>

#include "core/platform/HexDigits.h"

namespace HtmlSubset {

namespace {

// A named entity and the single UTF-16 character it becomes.
struct Entity {
    const char *name;
    char16_t character;
};

// In the order they are replaced: the signs and "&amp;" before the letters.
const Entity kEntities[] = {
    {"&copy;", 0xA9},   {"&reg;", 0xAE},     {"&cent;", 0xA2},   {"&yen;", 0xA5},    {"&pound;", 0xA3},
    {"&euro;", 0x20AC}, {"&trade;", 0x2122}, {"&quot;", u'"'},   {"&amp;", u'&'},    {"&deg;", 0xB0},
    {"&nbsp;", 0xA0},   {"&Agrave;", 0xC0},  {"&Aacute;", 0xC1}, {"&Acirc;", 0xC2},  {"&Atilde;", 0xC3},
    {"&Auml;", 0xC4},   {"&Aring;", 0xC5},   {"&agrave;", 0xE0}, {"&aacute;", 0xE1}, {"&acirc;", 0xE2},
    {"&atilde;", 0xE3}, {"&auml;", 0xE4},    {"&aring;", 0xE5},  {"&Ccedil;", 0xC7}, {"&ccedil;", 0xE7},
    {"&Egrave;", 0xC8}, {"&Eacute;", 0xC9},  {"&Ecirc;", 0xCA},  {"&Euml;", 0xCB},   {"&egrave;", 0xE8},
    {"&eacute;", 0xE9}, {"&ecirc;", 0xEA},   {"&euml;", 0xEB},   {"&Igrave;", 0xCC}, {"&Iacute;", 0xCD},
    {"&Icirc;", 0xCE},  {"&Iuml;", 0xCF},    {"&igrave;", 0xEC}, {"&iacute;", 0xED}, {"&icirc;", 0xEE},
    {"&iuml;", 0xEF},   {"&Ntilde;", 0xD1},  {"&ntilde;", 0xF1}, {"&Ograve;", 0xD2}, {"&Oacute;", 0xD3},
    {"&Ocirc;", 0xD4},  {"&Otilde;", 0xD5},  {"&Ouml;", 0xD6},   {"&ograve;", 0xF2}, {"&oacute;", 0xF3},
    {"&ocirc;", 0xF4},  {"&otilde;", 0xF5},  {"&ouml;", 0xF6},   {"&Ugrave;", 0xD9}, {"&Uacute;", 0xDA},
    {"&Ucirc;", 0xDB},  {"&Uuml;", 0xDC},    {"&ugrave;", 0xF9}, {"&uacute;", 0xFA}, {"&ucirc;", 0xFB},
    {"&uuml;", 0xFC},   {"&Yuml;", 0x178},   {"&yuml;", 0xFF},   {"&szlig;", 0xDF},
};

// Stand-ins for escaped brackets while the scan runs.
constexpr char16_t kLess = 0;
// Escaped brackets, and a "<" that opens no tag, become characters 0 and 1 so that indexOf in scan
// never takes them for markup; Render turns them back into "<" and ">" after the scan.
constexpr char16_t kGreater = 1;

// Replaces every occurrence without regard to case, so "<BR>" and "<br>" are both handled.
void replaceAll(QString &text, const char *from, const QString &to) {
    text.replace(QLatin1String(from), to, Qt::CaseInsensitive);
}

// Reads the leading decimal digits, giving 0 when there are none. It stops at the first non-digit
// and once the value passes 100000, so a long run of digits cannot overflow int; "12pt" gives 12.
int leadingDecimal(QStringView text) {
    int value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            break;
        value = value * 10 + (c.unicode() - '0');
        if (value > 100000)
            break;
    }
    return value;
}

// The title element's text, and the text without it.
void takeTitle(QString &text, QString &title) {
    // Only the first title is taken, matched without regard to case; 7 and 8 are the lengths of
    // "<title>" and "</title>". Without a closing tag the title is empty and the text is left as
    // it is.
    const qsizetype open = text.indexOf(QLatin1String("<title>"), 0, Qt::CaseInsensitive);
    const qsizetype close =
        open < 0 ? -1 : text.indexOf(QLatin1String("</title>"), open, Qt::CaseInsensitive);
    if (open < 0 || close < 0) {
        title.clear();
        return;
    }
    title = text.mid(open + 7, close - open - 7);
    text = text.left(open) + text.mid(close + 8);
}

struct Tag {
    QString name;                       // lower case
    QHash<QString, QString> attributes; // lower-case names
};

// Fields are split at single spaces and quotes are dropped, so 'font color="#FF0000" size=+1'
// gives name "font", color "#FF0000" and size "+1". A field without "=" is an attribute with an
// empty value, a repeated attribute keeps its last value, and a value holding a space is cut at
// it.
Tag parseTag(const QString &tagText) {
    Tag tag;
    const QStringList fields = tagText.split(u' ');
    tag.name = fields.first().toLower();
    for (qsizetype f = 1; f < fields.size(); ++f) {
        const QString &field = fields.at(f);
        const qsizetype eq = field.indexOf(u'=');
        QString value = eq < 0 ? QString() : field.mid(eq + 1);
        value.remove(u'"');
        tag.attributes.insert((eq < 0 ? field : field.left(eq)).toLower(), value);
    }
    return tag;
}

void scan(QString &text, Rendering &out, int baseSize) {
    for (;;) {
        // Text before p holds no "<" any more, because every tag there was removed or its bracket
        // replaced by character 0, so each turn starts at the leftmost tag.
        const qsizetype p = text.indexOf(u'<');
        if (p < 0)
            return;
        const qsizetype gt = text.indexOf(u'>', p + 1);
        if (gt < 0) {
            // A bracket that opens no tag shows as itself.
            text[p] = QChar(kLess);
            continue;
        }
        const Tag tag = parseTag(text.mid(p + 1, gt - p - 1));
        // The tag text is removed before anything is measured, so start is where its content now
        // begins.
        text.remove(p, gt - p + 1);
        const int start = int(p);
        // An image becomes its label text; when src is present, a link span covers exactly that
        // label.
        if (tag.name == u"img" || tag.name == u"image") {
            const QString shown =
                tag.attributes.contains(QStringLiteral("alt"))
                    ? QStringLiteral("[IMAGE: ") + tag.attributes.value(QStringLiteral("alt")) + u']'
                    : QStringLiteral("[IMAGE]");
            text.insert(p, shown);
            if (tag.attributes.contains(QStringLiteral("src")))
                out.links.append(
                    {start, start + int(shown.size()), tag.attributes.value(QStringLiteral("src"))});
            continue;
        }
        // Closing tags and tags with no name are only removed.
        if (tag.name.isEmpty() || tag.name.startsWith(u'/'))
            continue;
        // The first "</name" from the start is taken as the closing tag; since text before p holds
        // no tags, this is the first one after the opening tag. An element without one only loses
        // its opening tag.
        const qsizetype closing = text.indexOf(QStringLiteral("</") + tag.name, 0, Qt::CaseInsensitive);
        if (closing < 0)
            continue;
        // The end counts the content without markup, which is its length once later turns remove
        // the inner tags. For "<b>Hi <i>there</i></b>" at 0, "Hi <i>there</i>" strips to "Hi
        // there", giving the span 0 to 8.
        const int end = start + int(StripHTML(text.mid(p, closing - p)).size());
        const qsizetype closingEnd = text.indexOf(u'>', closing);
        // Removes the closing tag through its ">", or only "</" and the name when no ">" follows.
        text.remove(closing, closingEnd < 0 ? tag.name.size() + 2 : closingEnd - closing + 1);
        const auto attribute = [&tag](const char *name) { return tag.attributes.value(QLatin1String(name)); };
        const auto has = [&tag](const char *name) { return tag.attributes.contains(QLatin1String(name)); };
        // A body attribute that is left out gets the default colour: blue links, white background,
        // black text. Elements not named below lose both tags and record nothing.
        if (tag.name == u"body") {
            out.hasBody = true;
            out.linkColor = has("link") ? ColorFromHex(attribute("link")) : RgbColor{0, 0, 255};
            out.background = has("bgcolor") ? ColorFromHex(attribute("bgcolor")) : RgbColor{255, 255, 255};
            out.textColor = has("text") ? ColorFromHex(attribute("text")) : RgbColor{0, 0, 0};
        } else if (tag.name == u"b") {
            out.bolds.append({start, end, QString()});
        } else if (tag.name == u"i") {
            out.italics.append({start, end, QString()});
        } else if (tag.name == u"small") {
            // small is a fixed 10 points, whatever the base size.
            out.sizes.append({start, end, QStringLiteral("10")});
        } else if (tag.name == u"h1" || tag.name == u"h2" || tag.name == u"h3") {
            out.headers.append({start, end, tag.name.mid(1)});
        } else if (tag.name == u"font") {
            if (has("face"))
                out.fonts.append({start, end, attribute("face")});
            if (has("size"))
                out.sizes.append(
                    {start, end, QString::number(GetSizeFromParam(attribute("size"), baseSize))});
            if (has("color"))
                out.colors.append({start, end, attribute("color")});
        } else if (tag.name == u"a") {
            if (has("href"))
                out.links.append({start, end, attribute("href")});
            // An anchor records only where its content starts.
            if (has("name"))
                out.anchors.append({start, attribute("name")});
        }
    }
}

} // namespace

// For "#1A2B3C", red is "1A", green "2B" and blue "3C". Blue is always the last two characters, so
// for "#FFF" red is "FF", green "F" and blue "FF".
RgbColor ColorFromHex(const QString &text) {
    const QStringView rest = QStringView(text).mid(1);
    return RgbColor{HexDigits::leadingValue(rest.mid(0, 2)), HexDigits::leadingValue(rest.mid(2, 2)),
                    HexDigits::leadingValue(rest.size() >= 2 ? rest.mid(rest.size() - 2) : QStringView())};
}

// With base 12, "+2" gives 14, "-2" gives 10 and "5" gives 5; a sign with no digits after it gives
// the base size.
int GetSizeFromParam(const QString &value, int baseSize) {
    if (value.startsWith(u'-'))
        return baseSize - leadingDecimal(QStringView(value).mid(1));
    if (value.startsWith(u'+'))
        return baseSize + leadingDecimal(QStringView(value).mid(1));
    return leadingDecimal(value);
}

// Repeats until no two spaces remain, so "a    b" becomes "a b"; tabs and line breaks are left
// alone.
QString RemoveExcessSpace(const QString &text) {
    QString out = text;
    while (out.contains(QLatin1String("  ")))
        out.replace(QLatin1String("  "), QLatin1String(" "));
    return out;
}

QString ReplaceEntities(const QString &text) {
    QString out = text;
    // The replace keeps case, because "&Auml;" and "&auml;" are different letters.
    for (const Entity &entity : kEntities)
        out.replace(QLatin1String(entity.name), QString(QChar(entity.character)));
    return out;
}

// Each turn removes from the first "<" to the next ">". When that "<" has no ">" after it, no
// later "<" can have one either, so the rest is returned as it is.
QString StripHTML(const QString &text) {
    QString out = text;
    for (;;) {
        const qsizetype open = out.indexOf(u'<');
        const qsizetype close = open < 0 ? -1 : out.indexOf(u'>', open);
        if (close < 0)
            return out;
        out.remove(open, close - open + 1);
    }
}

// Any level other than 1 and 2, not only 3, gives 16.
int headerSize(int level) {
    switch (level) {
    case 1:
        return 24;
    case 2:
        return 18;
    default:
        return 16;
    }
}

Rendering Render(const QString &html, int baseSize) {
    Rendering out;
    QString text = html;
    // Every carriage return in the result therefore comes from markup; line feeds in the input
    // stay.
    text.remove(QChar(13));
    const QString cr(QChar(13));
    replaceAll(text, "<br>", cr);
    // Paragraph tags keep their markup after the break so the scan still removes them.
    replaceAll(text, "<p", cr + QStringLiteral("<p"));
    replaceAll(text, "</p", cr + QStringLiteral("</p"));
    replaceAll(text, "<ul>", cr);
    replaceAll(text, "</ul>", cr);
    for (const char *level : {"1", "2", "3"}) {
        const QString open = QStringLiteral("<h") + QLatin1String(level);
        const QString close = QStringLiteral("</h") + QLatin1String(level);
        text.replace(open, cr + open, Qt::CaseInsensitive);
        text.replace(close, cr + close, Qt::CaseInsensitive);
    }
    // Spaces collapse after the breaks are in and before list items add their three-space indent,
    // which must survive.
    text = RemoveExcessSpace(text);
    replaceAll(text, "<li>", cr + QStringLiteral("   \u2022 "));
    text = ReplaceEntities(text);
    // Taken after entities are decoded, so the title holds characters rather than entity names.
    takeTitle(text, out.title);
    // Done after ReplaceEntities, whose table has no entry for these, and just before the scan.
    replaceAll(text, "&lt;", QString(QChar(kLess)));
    replaceAll(text, "&gt;", QString(QChar(kGreater)));
    scan(text, out, baseSize);
    // Real brackets return only after every span is measured; both are single characters, so no
    // position moves.
    text.replace(QChar(kLess), u'<');
    text.replace(QChar(kGreater), u'>');
    out.text = text;
    return out;
}

} // namespace HtmlSubset
