#pragma once

#include <QtGlobal>

// A rectangle in pixels; a difference of two rectangles may hold a negative
// width or height.
struct Rect {
    qint32 Left = 0;
    qint32 Top = 0;
    qint32 Width = 0;
    qint32 Height = 0;

    friend bool operator==(const Rect &, const Rect &) = default;
};
