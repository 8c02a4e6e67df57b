// The colour and icon of a table status on the floor map and its legend. The comparison is exact:
// any other value ("OUT_OF_SERVICE", an unknown status, a known one in lower case) is the grey
// block.
#pragma once

#include "rst_kit/rst_icons.h"

#include <QColor>
#include <QString>

namespace kelu {

QColor tableStatusColor(const QString &status);
RstIcon tableStatusIcon(const QString &status);

}  // namespace kelu
