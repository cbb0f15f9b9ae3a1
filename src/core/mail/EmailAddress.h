#pragma once

#include <QString>

// E-mail addresses as the mail pages take them.
namespace EmailAddress {

inline constexpr int kMaxLength = 254;
inline constexpr int kMaxLocalLength = 64;

// True when the whole text is one address, by the rule our web server uses
// too: a local part of ASCII letters, digits and the punctuation
// !#$%&'*+/=?^_`{|}~- in dot-separated pieces (no quoted strings), "@", and a
// domain of at least two dot-separated labels of ASCII letters, digits and
// inner hyphens (an international name in its "xn--" form); no address
// literal such as [127.0.0.1]. At most 254 characters in all and 64 before
// the "@". Letter case does not matter. Nothing may stand before or after the
// address, blanks and line breaks included.
bool isValid(const QString &text);

// True when the text holds a character that cannot stand in a mail header:
// CR, LF or NUL.
bool breaksHeader(const QString &text);

} // namespace EmailAddress
