#pragma once

#include <QHash>
#include <QString>
#include <QWidget>

#include <span>

// The bracket page's controls that lie on the bracket canvas, made from a
// table: each row names a control, its kind, its caption and where it lies.
// Positions are the page's design coordinates (the canvas starts at x 150 in
// the page), so each control lands where the bracket drawing expects it.
namespace BracketForm {

// The canvas's left edge in the page at the design size.
constexpr int kCanvasLeft = 150;

enum class Kind { Label, TextField, CheckBox, BevelButton, ProgressBar, Custom };
enum class Font { System, Small, Arial };

struct Control {
    const char *name;
    Kind kind;
    const char *text; // caption, label text or nothing
    int left, top, width, height;
    Font font = Font::System;
    int points = 0; // 0: the font's own size
    bool bold = false;
    Qt::Alignment alignment = {};
    bool visible = true;
    // Kind::Custom: makes the control on the canvas.
    QWidget *(*make)(QWidget *canvas) = nullptr;
};

// The rectangle a control of the table takes on the canvas.
QRect canvasRect(const Control &control);

// Makes every control of the table on canvas, in the table's order (later
// rows lie above earlier ones): name, caption, font, alignment, place and
// visibility. Buttons take no focus; labels show their text as plain text.
// Returns the controls by name.
QHash<QString, QWidget *> build(QWidget *canvas, std::span<const Control> controls);

// The control of that name, of its kind.
template <class T> T *take(const QHash<QString, QWidget *> &made, const char *name) {
    return qobject_cast<T *>(made.value(QLatin1String(name)));
}

} // namespace BracketForm
