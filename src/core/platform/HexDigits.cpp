/*
 * Reads hexadecimal digits of either case, singly or as a leading run.
 */
#include "core/platform/HexDigits.h"

namespace HexDigits {

int value(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// Reading stops at the first non-digit: "1fz" gives 1*16+15 = 31, and "z1" gives 0.
int leadingValue(QStringView digits) {
    int out = 0;
    for (QChar c : digits) {
        const int d = value(c);
        if (d < 0)
            break;
        out = out * 16 + d;
    }
    return out;
}

} // namespace HexDigits
