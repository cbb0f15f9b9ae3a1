/*
 * Turns a table of Control records into child widgets of the canvas. Each record becomes the
 * widget of its kind, gets its name, its font if it differs from the canvas font, its place and
 * its visibility. build returns the widgets keyed by name. A Custom record supplies its own maker
 * function.
 */
#include "gui/bracket/BracketForm.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace BracketForm {
namespace {

QFont fontFor(const QWidget *canvas, const Control &control) {
    QFont font = canvas->font();
    // Small is two points below the canvas font, never under 8. Arial keeps Qt's default size. A
    // positive points value overrides either one.
    if (control.font == Font::Small)
        font.setPointSize(qMax(8, font.pointSize() - 2));
    else if (control.font == Font::Arial)
        font = QFont(QStringLiteral("Arial"));
    if (control.points > 0)
        font.setPointSize(control.points);
    // Bold is always set from the record, so it is also cleared when the canvas font is bold.
    font.setBold(control.bold);
    return font;
}

QWidget *make(QWidget *canvas, const Control &control) {
    // A record with no text gives an empty caption.
    const QString text = QString::fromUtf8(control.text ? control.text : "");
    switch (control.kind) {
    case Kind::Label: {
        auto *label = new QLabel(text, canvas);
        // What a label shows may be the pool's own text: never markup.
        label->setTextFormat(Qt::PlainText);
        if (control.alignment)
            label->setAlignment(control.alignment);
        return label;
    }
    case Kind::TextField:
        return new QLineEdit(text, canvas);
    case Kind::CheckBox:
        return new QCheckBox(text, canvas);
    case Kind::BevelButton: {
        auto *button = new QPushButton(text, canvas);
        button->setFocusPolicy(Qt::NoFocus);
        return button;
    }
    case Kind::ProgressBar: {
        auto *bar = new QProgressBar(canvas);
        bar->setTextVisible(false);
        return bar;
    }
    case Kind::Custom:
        return control.make(canvas);
    }
    return nullptr;
}

} // namespace

QRect canvasRect(const Control &control) {
    // Only the x position is shifted, by kCanvasLeft; the top is used as given.
    return QRect(control.left - kCanvasLeft, control.top, control.width, control.height);
}

QHash<QString, QWidget *> build(QWidget *canvas, std::span<const Control> controls) {
    QHash<QString, QWidget *> made;
    for (const Control &control : controls) {
        QWidget *widget = make(canvas, control);
        widget->setObjectName(QLatin1String(control.name));
        // A control in the canvas's own font keeps following it.
        if (control.kind != Kind::Custom &&
            (control.font != Font::System || control.points > 0 || control.bold))
            widget->setFont(fontFor(canvas, control));
        widget->setGeometry(canvasRect(control));
        widget->setVisible(control.visible);
        // With two records of the same name, the later widget replaces the earlier one in the
        // hash.
        made.insert(widget->objectName(), widget);
    }
    return made;
}

} // namespace BracketForm
