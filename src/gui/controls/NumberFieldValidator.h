#pragma once

#include <QValidator>

// The number field's rule as a validator: a text is acceptable when it holds
// only digits and points (the keys the number field lets through), and
// refused whole otherwise, however it came (typed, pasted, dropped).
class NumberFieldValidator : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;

    State validate(QString &input, int &position) const override;
};
