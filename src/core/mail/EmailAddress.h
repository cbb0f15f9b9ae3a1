#pragma once

#include <QString>

// E-mail addresses as the mail pages take them.
namespace EmailAddress {

// True when the whole text is one address: a local part of letters, digits and
// the punctuation !#$%&'*+/=?^_`{|}~- in dot-separated pieces, "@", and a
// domain of dot-separated labels of letters, digits and inner hyphens with at
// least one dot. Letter case does not matter. Nothing may stand before or after
// the address, blanks and line breaks included.
bool isValid(const QString &text);

// True when the text holds a character that cannot stand in a mail header:
// CR, LF or NUL.
bool breaksHeader(const QString &text);

} // namespace EmailAddress
