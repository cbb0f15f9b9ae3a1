/*
 * Builds the record-label pattern once and uses it in three ways: holdsLabel searches text as it
 * stands, isLabelName matches a name plus ":" against the whole pattern, and labelIn searches a
 * value after asRead has turned it into what the imports see.
 */
#include "core/exchange/RecordLabels.h"

#include <QRegularExpression>

#include "core/store/Globals.h"

namespace RecordLabels {

namespace {
// ":END" first, then each label with its colon, joined by "|"; JavaInfo takes a single digit from
// 1 to 5.
QString makePattern() {
    const QString words[] = {anyCase(u"JavaName") + u':', anyCase(u"JavaEmail") + u':',
                             anyCase(u"JavaInfo") + QStringLiteral("[1-5]:"),
                             anyCase(u"JavaTiebreaker") + u':', anyCase(u"JavaData") + u':'};
    QString out = u':' + anyCase(u"END");
    for (const QString &word : words)
        out += u'|' + word;
    return out;
}
} // namespace

const QString &pattern() {
    static const QString text = makePattern();
    return text;
}

QString anyCase(QStringView word) {
    QString out;
    for (QChar ch : word) {
        const char16_t u = ch.unicode();
        if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z'))
            out += u'[' + QChar(u & ~0x20) + QChar(u | 0x20) + u']';
        else
            out += ch;
    }
    return out;
}

QString asRead(QStringView value) {
    QString lines = value.toString();
    for (QChar &ch : lines) {
        const char16_t u = ch.unicode();
        if (u == u'\r' || u == 0x2028 || u == 0x2029 || u == 0xFDD0 || u == 0xFDD1)
            ch = u'\n';
    }
    return Globals::StripEmailEncodings(lines);
}

namespace {
const QRegularExpression &labels() {
    static const QRegularExpression expression(pattern());
    return expression;
}
} // namespace

bool holdsLabel(const QString &text) {
    return text.contains(labels());
}

bool isLabelName(QStringView name) {
    static const QRegularExpression whole(QRegularExpression::anchoredPattern(pattern()));
    return whole.match(name.toString() + u':').hasMatch();
}

QString labelIn(QStringView value) {
    const QString read = asRead(value);
    // The appended ":END" lets a label name at the very end of the value match with its colon
    // ("Fan of JavaData" gives "JavaData:"); a match that starts inside the appended text is
    // dropped.
    const QRegularExpressionMatch m = labels().match(read + QStringLiteral(":END"));
    return m.hasMatch() && m.capturedStart(0) < read.size() ? m.captured(0) : QString();
}

} // namespace RecordLabels
