/*
 * Answers only Acceptable or Invalid, decided by KeyFilters::numberTextAcceptable; the cursor
 * position is ignored.
 */
#include "gui/controls/NumberFieldValidator.h"

#include "core/controls/KeyFilters.h"

QValidator::State NumberFieldValidator::validate(QString &input, int &) const {
    return KeyFilters::numberTextAcceptable(input) ? Acceptable : Invalid;
}
