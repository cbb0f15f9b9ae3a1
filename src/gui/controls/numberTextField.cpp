/*
 * Gives each new numberTextField a NumberFieldValidator, parented to the field itself.
 */
#include "gui/controls/numberTextField.h"

#include "gui/controls/NumberFieldValidator.h"

numberTextField::numberTextField(QWidget *parent) : QLineEdit(parent) {
    setValidator(new NumberFieldValidator(this));
}
