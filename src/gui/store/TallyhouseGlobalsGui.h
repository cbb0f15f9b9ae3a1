#pragma once

#include <QImage>
#include <QList>
#include <QString>

class Prompter;

// The pictures and window helpers of the program-wide state (widget library).
namespace TallyhouseGlobals {

// The choosable bracket slot pictures, elements 0-9 filled by the main
// window when it loads a pool; element 10 stays empty.
QList<QImage> &button_image();
// Backgrounds of an empty bracket slot and of a slot that shows a team.
QImage &bkt_pic1();
QImage &bkt_pic2();

// A new picture of width by height pixels tiled with background, column by
// column. Shows "Paint Bracket Picture Error: Not enough memory to continue"
// and returns a null image when the picture cannot be made; a null background
// gives a null image.
QImage Draw_Picture(int width, int height, const QImage &background, Prompter &prompter);

// Main windows carry the absolute path of their pool file in this property.
inline constexpr char kPoolFileProperty[] = "poolFilePath";
// True when a main window holds the pool file at path (letter case ignored);
// that window is brought to the front.
bool IsFileOpen(const QString &path);

} // namespace TallyhouseGlobals
