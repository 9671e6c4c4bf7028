// The fixed-pitch face of the text panes: scripts, catalogues and package
// source text.
#pragma once

#include <QFont>

// "Courier New" 8 point, or the system's fixed-pitch face where that is missing.
QFont CourierNewFont(bool bold = false);
