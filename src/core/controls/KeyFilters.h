#pragma once

#include <QString>

// Which typed keys the number field and the editable list box's cells let
// through. Each answers true to refuse the key. A key's code is the code of
// its first character; every code below 32, and 127, is a control key and
// always passes.
namespace KeyFilters {

// Column codes that only the editable list box's key filter reads.
inline constexpr int kLettersOnlyColumn = 3;
inline constexpr int kDigitAfterPointColumn = 6;

bool isControlKey(const QString &key);

// The number field: digits, the point and control keys.
bool numberFieldRefuses(const QString &key);

// A whole text for the number field (pasted or dropped): acceptable when every
// character would pass the key filter.
bool numberTextAcceptable(const QString &text);

// A cell of the editable list box. storedText is the cell's own text (not the
// text in the open editor).
bool editCellRefuses(int colType, bool isNumber, bool isDecimal, const QString &storedText,
                     const QString &key);

} // namespace KeyFilters
