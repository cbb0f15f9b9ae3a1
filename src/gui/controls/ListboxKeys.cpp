/*
 * Turns a key event into the one-character key text of ListboxKeys. Named keys get fixed control
 * characters, other keys give the text they type, and keys that type nothing share one control
 * character. keyCode reads that first character back as a number, and hasCommandModifiers tests
 * the modifier mask.
 */
#include "gui/controls/ListboxKeys.h"

#include <QKeyEvent>

namespace ListboxKeys {

QString keyText(const QKeyEvent *event) {
    switch (event->key()) {
    // Enter and Return give different codes, while Tab and Backtab share one, so shift-tab cannot
    // be told apart by its text.
    case Qt::Key_Enter:
        return QString(QChar(3));
    case Qt::Key_Backspace:
        return QString(QChar(8));
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return QString(QChar(9));
    case Qt::Key_Return:
        return QString(QChar(13));
    case Qt::Key_Escape:
        return QString(QChar(27));
    case Qt::Key_Left:
        return QString(QChar(28));
    case Qt::Key_Right:
        return QString(QChar(29));
    case Qt::Key_Up:
        return QString(QChar(30));
    case Qt::Key_Down:
        return QString(QChar(31));
    case Qt::Key_Delete:
        return QString(QChar(127));
    default:
        break;
    }
    const QString text = event->text();
    if (!text.isEmpty())
        return text;
    // Home, End, page keys and the like type nothing: a control character.
    return QString(QChar(16));
}

int keyCode(const QString &key) {
    // An empty key text gives 0; otherwise only the first character counts, so "ab" gives the code
    // of 'a'.
    return key.isEmpty() ? 0 : key.at(0).unicode();
}

bool hasCommandModifiers(const QKeyEvent *event) {
    return (event->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)) != 0;
}

} // namespace ListboxKeys
