#pragma once

#include <QLineEdit>

// A one-line field that takes only digits and the point, through its
// NumberFieldValidator. Typed keys and pasted or dropped text are checked
// alike: text with any other character is refused whole and the field stays
// as it was.
class numberTextField : public QLineEdit {
    Q_OBJECT
public:
    explicit numberTextField(QWidget *parent = nullptr);
};
