#pragma once

// A colour as the store keeps it: red, green and blue, 0-255 each. Core code
// has no QColor (that belongs to QtGui); widgets convert at the edge.
struct RgbColor {
    int red = 0;
    int green = 0;
    int blue = 0;

    // From the packed form &hRRGGBB.
    static constexpr RgbColor fromRgb(unsigned rgb) {
        return RgbColor{int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF)};
    }
    constexpr unsigned rgb() const {
        return (unsigned(red & 0xFF) << 16) | (unsigned(green & 0xFF) << 8) | unsigned(blue & 0xFF);
    }
    friend constexpr bool operator==(const RgbColor &, const RgbColor &) = default;
};
