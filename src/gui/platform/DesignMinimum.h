#pragma once

#include <QSize>

class QWidget;

// A laid-out window whose designed size is the least it takes: its minimum
// size is kept at the larger of the design size and what its layout needs,
// now and whenever the layout changes (another font, a longer caption), and
// the window grows when it is smaller than that.
void keepDesignMinimum(QWidget *window, QSize design);
