/*
 * Reads and writes styled text as a StyledQuestion XML document with one SectionText element per
 * run. ToString builds the text by hand: attribute values go through escapedAttribute, and run
 * text goes through encodedContent, which uses CDATA sections, "&#13;" for carriage returns and
 * Char elements for units XML cannot hold. LoadStyleFromString reads with QXmlStreamReader,
 * turning each SectionText child of the root into a run through readRunText, and it requires the
 * whole document to be well-formed. Both loops call BackgroundTask::yield once per run.
 */
#include "core/styles/XMLStyledText.h"

#include <QXmlStreamReader>

#include "core/platform/BackgroundTask.h"
#include "core/platform/HexDigits.h"
#include "core/store/Globals.h"

namespace XMLStyledText {

namespace {

const QString kSectionText = QStringLiteral("SectionText");
const QString kChar = QStringLiteral("Char");

// Whether XML 1.0 can hold the UTF-16 unit at i of text (surrogates only as a pair).
bool xmlCanHold(const QString &text, qsizetype i) {
    const char16_t u = text.at(i).unicode();
    // Tab, line feed and carriage return are the only units below 0x20 that XML 1.0 allows.
    if (u == 0x9 || u == 0xA || u == 0xD)
        return true;
    if (u < 0x20 || u == 0xFFFE || u == 0xFFFF)
        return false;
    // A high surrogate counts only when a low one follows it, and a low one only when a high one
    // precedes it, so a pair is kept whole and a lone half is refused.
    if (QChar::isHighSurrogate(u))
        return i + 1 < text.size() && QChar::isLowSurrogate(text.at(i + 1).unicode());
    if (QChar::isLowSurrogate(u))
        return i > 0 && QChar::isHighSurrogate(text.at(i - 1).unicode());
    return true;
}

QString escapedAttribute(const QString &value) {
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        // Tab, line feed and carriage return become character references so that attribute-value
        // normalization does not turn them into spaces.
        case '\t':
            out += QLatin1String("&#9;");
            break;
        case '\n':
            out += QLatin1String("&#10;");
            break;
        case '\r':
            out += QLatin1String("&#13;");
            break;
        default:
            // Any other unit XML cannot hold is dropped from the attribute without replacement.
            if (xmlCanHold(value, i))
                out += c;
        }
    }
    return out;
}

// The content of one SectionText element: the text in CDATA sections, with
// what CDATA cannot carry written between them.
QString encodedContent(const QString &text) {
    QString out;
    // open tells whether a CDATA section is currently open, so consecutive ordinary characters
    // share one section.
    bool open = false;
    const auto ensureOpen = [&] {
        if (!open)
            out += QLatin1String("<![CDATA[");
        open = true;
    };
    const auto close = [&] {
        if (open)
            out += QLatin1String("]]>");
        open = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A carriage return is written outside CDATA, because a reader would turn a literal one
        // into a line feed.
        if (c == u'\r') {
            close();
            out += QLatin1String("&#13;");
        } else if (!xmlCanHold(text, i)) {
            close();
            // The unit's value is written in decimal; for example U+0001 gives <Char Code="1"/>,
            // which readRunText turns back into that unit.
            out += QStringLiteral("<Char Code=\"%1\"/>").arg(int(c.unicode()));
        } else if (c == u'>' && i >= 2 && text.at(i - 1) == u']' && text.at(i - 2) == u']' && open) {
            // "]]>" cannot stand in one section: end it after "]]".
            close();
            // For example, "a]]>" gives <![CDATA[a]]]]><![CDATA[>]]>: the first section ends after
            // "]]" and ">" opens a new one.
            ensureOpen();
            out += c;
        } else {
            ensureOpen();
            out += c;
        }
    }
    // Empty text still gets one empty CDATA section rather than no content at all.
    if (out.isEmpty())
        return QStringLiteral("<![CDATA[]]>");
    close();
    return out;
}

QString sizeText(float size) {
    return Globals::Str(size);
}

// Reads the children of a SectionText element up to its end; false when the
// element holds no child node at all.
bool readRunText(QXmlStreamReader &xml, QString &text) {
    // any becomes true on text, an element, a comment or a processing instruction, so a
    // SectionText without any child node returns false and its run is dropped.
    bool any = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        // This is the SectionText's own end, because every child element is consumed by
        // skipCurrentElement.
        if (token == QXmlStreamReader::EndElement)
            return any;
        if (token == QXmlStreamReader::Characters || token == QXmlStreamReader::EntityReference) {
            any = true;
            text += xml.text();
        } else if (token == QXmlStreamReader::StartElement) {
            any = true;
            if (xml.name() == kChar) {
                // A code outside 1 to 0xFFFF, or one that does not parse (toInt gives 0), adds
                // nothing, but the Char element still counts as content.
                const int code = xml.attributes().value(QLatin1String("Code")).toInt();
                if (code > 0 && code <= 0xFFFF)
                    text += QChar(char16_t(code));
            }
            // Skips to the end of the child element so that nested content is ignored and the next
            // EndElement belongs to the SectionText.
            xml.skipCurrentElement();
        } else if (token == QXmlStreamReader::Comment || token == QXmlStreamReader::ProcessingInstruction) {
            any = true;
        }
    }
    return any;
}

} // namespace

QString booleanToEnglishString(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

bool englishStringToBoolean(const QString &text) {
    // Anything other than "true" in some letter case, a missing attribute included, reads as
    // false.
    return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

RgbColor stringToColor(const QString &text) {
    // mid past the end gives an empty view, so a short Color string yields 0 for each pair it
    // lacks.
    const QStringView v(text);
    return RgbColor{HexDigits::leadingValue(v.mid(0, 2)), HexDigits::leadingValue(v.mid(2, 2)),
                    HexDigits::leadingValue(v.mid(4, 2))};
}

QString xmlHexPad(const QString &digits) {
    QString out = digits;
    // Pads to two characters; for example "A" becomes "0A", while longer texts are left as they
    // are.
    while (out.size() <= 1)
        out.prepend(u'0');
    return out;
}

QString xmlColorToString(RgbColor color) {
    // Each channel is masked to its low byte; for example 300 is written as "2C".
    const auto part = [](int v) { return xmlHexPad(QString::number(v & 0xFF, 16).toUpper()); };
    return part(color.red) + part(color.green) + part(color.blue);
}

QString defaultReportHeader() {
    return QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><StyledQuestion><SectionText Font=\"Arial\" "
        "Size=\"18\" Color=\"000080\" Bold=\"true\" Italic=\"false\" Underline=\"false\">"
        "<![CDATA[Report Title]]></SectionText></StyledQuestion>");
}

QString defaultReportFooter() {
    return QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><StyledQuestion><SectionText Font=\"Arial\" "
        "Size=\"10\" Color=\"000000\" Bold=\"false\" Italic=\"false\" Underline=\"false\">"
        "<![CDATA[Report Footer]]></SectionText></StyledQuestion>");
}

std::optional<StyledText> LoadStyleFromString(const QString &text) {
    if (text.isEmpty())
        return std::nullopt;
    QXmlStreamReader xml(text);
    // Without a start element there is no root to read from.
    if (!xml.readNextStartElement())
        return std::nullopt;
    StyledText styled;
    // Children of the document element, whatever its name.
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        // An EndElement at this level is the root's end, since each child element is consumed by
        // readRunText or skipCurrentElement.
        if (token == QXmlStreamReader::EndElement)
            break;
        if (token != QXmlStreamReader::StartElement)
            continue;
        // Children match SectionText in any letter case; every other child is skipped together
        // with its content.
        if (xml.name().compare(kSectionText, Qt::CaseInsensitive) != 0) {
            xml.skipCurrentElement();
            continue;
        }
        const QXmlStreamAttributes attributes = xml.attributes();
        StyleRun run;
        // A missing Font leaves the run's font empty, which fromXml then fills in.
        run.font = attributes.value(QLatin1String("Font")).toString();
        run.size = float(Globals::Val(attributes.value(QLatin1String("Size"))));
        run.color = stringToColor(attributes.value(QLatin1String("Color")).toString());
        run.bold = englishStringToBoolean(attributes.value(QLatin1String("Bold")).toString());
        run.italic = englishStringToBoolean(attributes.value(QLatin1String("Italic")).toString());
        run.underline = englishStringToBoolean(attributes.value(QLatin1String("Underline")).toString());
        if (readRunText(xml, run.text))
            styled.runs.append(run);
        BackgroundTask::yield();
    }
    // The rest of the document must be well-formed too.
    while (!xml.atEnd())
        xml.readNext();
    // A parse error anywhere, even after the last run, discards every run read so far.
    if (xml.hasError() || styled.runs.isEmpty())
        return std::nullopt;
    return styled;
}

QString ToString(const StyledText &text, const QString &defaultFont) {
    if (text.runs.isEmpty())
        return QString();
    // Two or more empty runs are still written out; only a single empty run gives an empty result.
    if (text.runs.size() == 1 && text.runs.first().text.isEmpty())
        return QString();
    QString out = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><StyledQuestion>");
    for (const StyleRun &run : text.runs) {
        out += QLatin1String("<SectionText");
        // The font is compared with defaultFont ignoring case and left out when equal, so a reader
        // must supply that font itself (fromXml uses Arial).
        if (run.font.compare(defaultFont, Qt::CaseInsensitive) != 0)
            out += QLatin1String(" Font=\"") + escapedAttribute(run.font) + u'"';
        // Size, Color and the three flags are written for every run.
        out += QLatin1String(" Size=\"") + sizeText(run.size) + QLatin1String("\" Color=\"") +
               xmlColorToString(run.color) + QLatin1String("\" Bold=\"") + booleanToEnglishString(run.bold) +
               QLatin1String("\" Italic=\"") + booleanToEnglishString(run.italic) +
               QLatin1String("\" Underline=\"") + booleanToEnglishString(run.underline) +
               QLatin1String("\">") + encodedContent(run.text) + QLatin1String("</SectionText>");
        BackgroundTask::yield();
    }
    out += QLatin1String("</StyledQuestion>");
    return out;
}

} // namespace XMLStyledText
