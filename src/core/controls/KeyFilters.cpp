/*
 * Key filters for the number field and the editable list box's cells. Each filter reads the code
 * of a typed key's first character and answers whether to refuse the key. numberTextAcceptable
 * runs a pasted text through the single-key filter one character at a time.
 */
#include "core/controls/KeyFilters.h"

namespace KeyFilters {

static int codeOf(const QString &key) {
    // An empty key gives code 0, so it counts as a control key and every filter lets it through.
    return key.isEmpty() ? 0 : key.at(0).unicode();
}

bool isControlKey(const QString &key) {
    const int code = codeOf(key);
    return code < 32 || code == 127;
}

static bool isDigitKey(const QString &key) {
    return QString::compare(key, QStringLiteral("0")) >= 0 &&
           QString::compare(key, QStringLiteral("9")) <= 0 && key.size() == 1;
}

bool numberFieldRefuses(const QString &key) {
    if (isControlKey(key) || isDigitKey(key))
        return false;
    return key != QLatin1String(".");
}

bool numberTextAcceptable(const QString &text) {
    for (const QChar ch : text) {
        if (numberFieldRefuses(QString(ch)))
            return false;
    }
    return true;
}

bool editCellRefuses(int colType, bool isNumber, bool isDecimal, const QString &storedText,
                     const QString &key) {
    if (isControlKey(key))
        return false;
    if (colType == kDigitAfterPointColumn && storedText.endsWith(QLatin1Char('.')))
        return !(key == QLatin1String("0") || key == QLatin1String("1") || key == QLatin1String("2"));
    if (colType == kLettersOnlyColumn) {
        const QChar c = key.at(0);
        const bool letter = key.size() == 1 && c.unicode() < 128 && c.isLetter();
        return !letter;
    }
    if (isNumber) {
        if (isDigitKey(key))
            return false;
        return !(isDecimal && key == QLatin1String("."));
    }
    return false;
}

} // namespace KeyFilters
