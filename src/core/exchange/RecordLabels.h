#pragma once

#include <QString>
#include <QStringView>

// What a record label of the web-entry bracket text is: "JavaName:",
// "JavaEmail:", "JavaInfo1:" to "JavaInfo5:", "JavaTiebreaker:", "JavaData:"
// and the value end ":END", each in any ASCII letter case and no other (a
// letter beyond ASCII, such as the Kelvin sign, is never one of their letters).
//
// This is the one definition: the reader finds labels with pattern(), the
// form builder fills every entry form's check from it, and our web server and
// the mail scripts hold a copy of pattern() that a test keeps equal.
namespace RecordLabels {

// The labels and the value end as one regular expression, written with a
// class per letter ("[Jj][Aa]...") so that every engine that reads it (Qt,
// PCRE, JavaScript, VBScript) matches the same texts without a case option.
const QString &pattern();

// A word as a pattern that matches it in any ASCII letter case.
QString anyCase(QStringView word);

// A field's value as the imports read it, after every change they make to the
// text: what the import box turns into line breaks (CR, U+2028, U+2029 and the
// frame marks U+FDD0 and U+FDD1) becomes one, then the e-mail encodings are
// removed (Globals::StripEmailEncodings: line breaks and TABs go, "=" codes of
// punctuation are decoded, any other "=" goes).
QString asRead(QStringView value);

// Whether text, as it stands, holds a label or a value end.
bool holdsLabel(const QString &text);

// Whether a name followed by ":" is a label as a whole ("JavaName", "javainfo3"),
// as the field name of a line that opens with it.
bool isLabelName(QStringView name);

// The first label or value end that the value holds as the imports read it,
// the ":END" that closes it included (so "Fan of JavaData" holds "JavaData:");
// empty when it holds none.
QString labelIn(QStringView value);

} // namespace RecordLabels
