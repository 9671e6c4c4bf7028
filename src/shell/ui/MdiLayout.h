// Tiling and icon arrangement of the child windows, in the two directions the
// Window menu offers (the frame's own tiling knows only one).
#pragma once

#include <Qt>

class QMdiArea;

// Horizontal: each window takes the full width, one above another.
// Vertical: each takes the full height, side by side. Minimised windows stay.
void TileSubWindows(QMdiArea& area, Qt::Orientation direction);
// Lines the minimised windows up along the bottom edge.
void ArrangeIcons(QMdiArea& area);
