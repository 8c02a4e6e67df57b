// Where the floor's screens open a session's checkout: the session screen's checkout button and a
// counter order that is paid first.
#pragma once

#include "features/rst_floor/rst_floor_deps.h"

#include <QString>

class QWidget;

namespace kelu {

QWidget *rstCheckoutPage(const RstFloorDeps &deps, const QString &sessionUuid);

}  // namespace kelu
