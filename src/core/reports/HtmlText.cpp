/*
 * Text helpers for HTML output. escape writes text, href passes only checked link addresses,
 * jsString prepares text for a quoted script string, and styleSheet prepares text for a style
 * element.
 */
#include "core/reports/HtmlText.h"

namespace HtmlText {

QString escape(const QString &text) {
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (const QChar ch : text) {
        switch (ch.unicode()) {
        case u'&':
            out += QLatin1String("&amp;");
            break;
        case u'<':
            out += QLatin1String("&lt;");
            break;
        case u'>':
            out += QLatin1String("&gt;");
            break;
        case u'"':
            out += QLatin1String("&quot;");
            break;
        case u'\'':
            out += QLatin1String("&#39;");
            break;
        case u'\t':
        case u'\n':
        case u'\r':
            out += ch;
            break;
        default:
            if (ch.unicode() >= 0x20 && ch.unicode() != 0x7f)
                out += ch;
            else if (ch.unicode() == 31)
                out += ch; // the cell line break, turned into markup by the writer
            break;
        }
    }
    return out;
}

namespace {
// Drops every control character, tabs and line breaks included, then trims the ends.
QString withoutControls(const QString &text) {
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        if (ch.unicode() >= 0x20 && ch.unicode() != 0x7f)
            out += ch;
    }
    return out.trimmed();
}
} // namespace

bool isSafeLink(const QString &address) {
    const QString a = withoutControls(address);
    // A scheme is letters, digits, "+", "-" and "." after a first letter, ended by ":"
    // before any "/", "?" or "#".
    qsizetype i = 0;
    if (a.isEmpty())
        return false;
    if (!a.at(0).isLetter() || a.at(0).unicode() > 127)
        return true; // relative
    while (i < a.size()) {
        const QChar ch = a.at(i);
        if (ch == u':')
            break;
        if (ch == u'/' || ch == u'?' || ch == u'#')
            return true;
        const bool schemeChar =
            ch.unicode() < 128 && (ch.isLetterOrNumber() || ch == u'+' || ch == u'-' || ch == u'.');
        if (!schemeChar)
            return true; // not a scheme: a relative address
        ++i;
    }
    if (i == a.size())
        return true;
    const QString scheme = a.left(i).toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
           scheme == QLatin1String("mailto");
}

// Returns the cleaned form that was checked, escaped for an attribute.
QString href(const QString &address) {
    if (!isSafeLink(address))
        return QString();
    return escape(withoutControls(address));
}

QString jsString(const QString &text) {
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u == u'\\' || u == u'"' || u == u'\'' || u == u'<' || u == u'>' || u == u'&' || u < 0x20 ||
            u == 0x7f || u == 0x2028 || u == 0x2029)
            out += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0'));
        else
            out += ch;
    }
    return out;
}

// The space ends the CSS hex escape, so no "<" remains that could close the style element.
QString styleSheet(const QString &text) {
    QString out = text;
    out.replace(QLatin1Char('<'), QLatin1String("\\3c "));
    return out;
}

} // namespace HtmlText
