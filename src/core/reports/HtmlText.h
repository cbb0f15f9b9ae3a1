#pragma once

#include <QString>

// Escaping of outside text for the web pages the program writes.
namespace HtmlText {

// Text for the content of an element: &, <, > and both quotes escaped;
// control characters other than TAB, LF and CR dropped.
QString escape(const QString &text);
// Text for a double-quoted attribute value (the same escaping).
inline QString attribute(const QString &text) {
    return escape(text);
}
// Whether an address may become a link: http, https or mailto, or a relative
// address (no scheme of its own). Blanks around it are ignored.
bool isSafeLink(const QString &address);
// The address ready for a double-quoted href: trimmed, control characters
// dropped, escaped; empty when it is not a safe link.
QString href(const QString &address);
// Text for the inside of a JavaScript string literal in a page: quotes,
// backslashes, "<", ">", "&" and every control or line-separator character
// written as escapes, so the text can neither end the string nor the script.
QString jsString(const QString &text);
// A pool's style sheet ready to stand inside a page's <style> element: every
// "<" written as the escape "\3c " (the same character to CSS), so the text
// can neither end the element nor open any other.
QString styleSheet(const QString &text);

} // namespace HtmlText
