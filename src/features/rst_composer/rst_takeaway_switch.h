// The takeaway switch of a dine-in line (the option picker's and the line editor's): a shopping
// bag, the "Takeaway" title over its hint, and the switch at the end. The row's check box is named
// "rstTakeawaySwitch".
#pragma once

#include "core/l10n/rst_strings.h"

class QCheckBox;
class QWidget;

namespace kelu {

QWidget *rstTakeawayRow(const RstStrings &strings, bool checked, QCheckBox **box);

}  // namespace kelu
