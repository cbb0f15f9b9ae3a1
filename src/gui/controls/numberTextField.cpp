#include "gui/controls/numberTextField.h"

#include <QKeyEvent>
#include <QValidator>

#include "core/controls/KeyFilters.h"

namespace {
// Refuses any edit whose result holds a character other than a digit or the point.
class NumberTextValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override {
        return KeyFilters::numberTextAcceptable(input) ? Acceptable : Invalid;
    }
};
} // namespace

numberTextField::numberTextField(QWidget *parent) : QLineEdit(parent) {
    setValidator(new NumberTextValidator(this));
}

void numberTextField::keyPressEvent(QKeyEvent *event) {
    const QString text = event->text();
    // Keys that type a character go through the filter; shortcuts (Ctrl+V,
    // arrows, Backspace) keep their usual meaning and the validator checks
    // whatever text they bring.
    if (!text.isEmpty() &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) &&
        KeyFilters::numberFieldRefuses(text)) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
