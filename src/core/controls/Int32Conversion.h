#pragma once

#include <QtGlobal>

#include <cmath>
#include <limits>

// A Double as a 32-bit whole number: the fraction dropped, values outside the
// range held at its ends, and NaN read as 0.
inline qint32 clampToInt32(double value) {
    if (std::isnan(value))
        return 0;
    if (value <= double(std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    if (value >= double(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    return qint32(value);
}
