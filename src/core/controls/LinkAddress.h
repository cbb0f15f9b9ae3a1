#pragma once

#include <QString>

// Which addresses a link label hands to the desktop: only web pages (http,
// https) and mail addresses (mailto). Anything else, a local file or a
// program's own scheme, is never opened from a label's text.
namespace LinkAddress {

bool isOpenable(const QString &text);

} // namespace LinkAddress
