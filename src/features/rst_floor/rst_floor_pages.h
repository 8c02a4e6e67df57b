// The restaurant's table service as the restaurant gate shows it: the screen stack with the floor
// at the bottom. The floor is reached through the gate (it needs the device's restaurant parts),
// so this folder registers no page of its own.
#pragma once

#include "features/rst_floor/rst_floor_deps.h"

class QWidget;

namespace kelu {

class RstScreenStack;

namespace features::rst_floor {

RstScreenStack *tableService(RstFloorDeps deps);

}  // namespace features::rst_floor

}  // namespace kelu
