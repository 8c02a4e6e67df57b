// The colour and icon of a table status on the floor map and its legend. A status out of service
// or unknown is the grey block; a text is read exactly (rstTableStatusOf: a known one in lower
// case is unknown).
#pragma once

#include "rst_kit/rst_icons.h"
#include "restaurant/rst_call_results.h"

#include <QColor>
#include <QString>

namespace kelu {

QColor tableStatusColor(RstTableStatus status);
RstIcon tableStatusIcon(RstTableStatus status);
QColor tableStatusColor(const QString &status);
RstIcon tableStatusIcon(const QString &status);

}  // namespace kelu
