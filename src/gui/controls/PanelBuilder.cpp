/*
 * Makes named controls under the builder's parent and gathers them into box layouts from Item
 * lists. Each factory goes through make, so every control gets its parent and object name before
 * anything else is set. The layouts that row and column return have no parent until they are added
 * to a widget or to another layout.
 */
#include "gui/controls/PanelBuilder.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

QLabel *PanelBuilder::label(const QString &name, const QString &text) const {
    auto *l = make<QLabel>(name);
    l->setText(text);
    return l;
}

QPushButton *PanelBuilder::button(const QString &name, const QString &text, const QString &tip) const {
    auto *b = make<QPushButton>(name);
    b->setText(text);
    b->setToolTip(tip);
    // Without this, a button in a dialog could become the default and take Return presses from the
    // panel's fields.
    b->setAutoDefault(false);
    return b;
}

QCheckBox *PanelBuilder::checkBox(const QString &name, const QString &text, const QString &tip) const {
    auto *c = make<QCheckBox>(name);
    c->setText(text);
    c->setToolTip(tip);
    return c;
}

QLineEdit *PanelBuilder::lineEdit(const QString &name, const QString &tip) const {
    auto *e = make<QLineEdit>(name);
    e->setToolTip(tip);
    return e;
}

QButtonGroup *PanelBuilder::radios(const QString &name, const QStringList &captions, QObject *owner) const {
    auto *group = new QButtonGroup(owner);
    for (int i = 0; i < captions.size(); ++i) {
        // For example, name "mode" with three captions gives mode_0, mode_1 and mode_2.
        auto *rb = make<QRadioButton>(QStringLiteral("%1_%2").arg(name).arg(i));
        rb->setText(captions.at(i));
        // The id equals the caption's index, so checkedId() reads back as a position in captions,
        // or -1 when none is checked.
        group->addButton(rb, i);
    }
    return group;
}

PanelBuilder::Item PanelBuilder::Item::stretch(int factor) {
    // Without a widget or layout and with spacing left at -1, add treats the item as a stretch of
    // this factor.
    Item item(static_cast<QWidget *>(nullptr), factor);
    return item;
}

PanelBuilder::Item PanelBuilder::Item::space(int size) {
    Item item(static_cast<QWidget *>(nullptr));
    // A non-negative spacing makes add insert a fixed space; the factor stays 0 and is unused.
    item.spacing = size;
    return item;
}

void PanelBuilder::add(QBoxLayout *layout, std::initializer_list<Item> items) {
    for (const Item &item : items) {
        // The checks run in a fixed order: widget, then layout, then fixed space, then stretch. An
        // item built with a null widget therefore becomes a stretch.
        if (item.widget)
            layout->addWidget(item.widget, item.factor, item.alignment);
        else if (item.layout)
            layout->addLayout(item.layout, item.factor);
        else if (item.spacing >= 0)
            layout->addSpacing(item.spacing);
        else
            layout->addStretch(item.factor);
    }
}

QHBoxLayout *PanelBuilder::row(std::initializer_list<Item> items) {
    auto *layout = new QHBoxLayout;
    add(layout, items);
    return layout;
}

QVBoxLayout *PanelBuilder::column(std::initializer_list<Item> items) {
    auto *layout = new QVBoxLayout;
    add(layout, items);
    return layout;
}
