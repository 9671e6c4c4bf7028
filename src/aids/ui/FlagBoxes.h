// Check boxes for a set of bits, as the wizard and the calculator show them.
#pragma once

#include "aids/AidTables.h"

#include <vector>

class QCheckBox;
class QWidget;

// A page of one check box per flag (caption, hint, default state) in the
// given number of columns; boxes receives them in the flags' order.
QWidget* BuildFlagPage(const std::vector<TFlagBit>& flags, int columns,
                       std::vector<QCheckBox*>& boxes, QWidget* parent);
std::vector<bool> Checked(const std::vector<QCheckBox*>& boxes);
// Checks the boxes whose bit is set in sum.
void CheckFlags(const std::vector<QCheckBox*>& boxes, const std::vector<TFlagBit>& flags, int sum);
