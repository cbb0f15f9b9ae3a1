#pragma once

#include <QString>
#include <QStringList>
#include <Qt>

#include <initializer_list>

class QBoxLayout;
class QButtonGroup;
class QCheckBox;
class QHBoxLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QObject;
class QPushButton;
class QVBoxLayout;
class QWidget;

// Makes the controls of one panel under one parent, each with its object name
// (tests and saved settings find controls by it), caption and help tag, and
// lays them out in rows and columns. A panel's construction reads as a list of
// its controls and their rows; what is particular to a panel (fonts, colours,
// sizes) it sets on the control the builder returns.
class PanelBuilder {
public:
    explicit PanelBuilder(QWidget *parent) : parent_(parent) {}

    QWidget *parent() const { return parent_; }

    // A control of type T under the parent, named.
    template <typename T> T *make(const QString &name) const {
        auto *w = new T(parent_);
        w->setObjectName(name);
        return w;
    }
    QLabel *label(const QString &name, const QString &text) const;
    // A push button that is no dialog's default.
    QPushButton *button(const QString &name, const QString &text, const QString &tip = QString()) const;
    QCheckBox *checkBox(const QString &name, const QString &text, const QString &tip = QString()) const;
    QLineEdit *lineEdit(const QString &name, const QString &tip = QString()) const;
    // One radio button per caption, named name_0, name_1, ..., each with its
    // index as its id in the returned group (owned by owner).
    QButtonGroup *radios(const QString &name, const QStringList &captions, QObject *owner) const;

    // One thing of a row or column: a widget or a layout (with its stretch
    // factor and alignment), an empty stretch, or a fixed space.
    struct Item {
        Item(QWidget *w, int stretch = 0, Qt::Alignment align = {})
            : widget(w), factor(stretch), alignment(align) {}
        Item(QLayout *l, int stretch = 0) : layout(l), factor(stretch) {}
        static Item stretch(int factor = 1);
        static Item space(int size);

        QWidget *widget = nullptr;
        QLayout *layout = nullptr;
        int factor = 0;
        int spacing = -1; // a fixed space when >= 0
        Qt::Alignment alignment;
    };
    static QHBoxLayout *row(std::initializer_list<Item> items);
    static QVBoxLayout *column(std::initializer_list<Item> items);
    // Adds the items to a layout that already exists, in order.
    static void add(QBoxLayout *layout, std::initializer_list<Item> items);

private:
    QWidget *parent_;
};
