// The device's shift watch as the restaurant screens' shift state: each value of the watch is
// handed on as RstShiftState (restaurant/shift/rst_shift_state.h). This file and its source keep the
// two apart: the watch's own header names its status alike, so the source compiles alone.
#pragma once

#include "data/models/pos/cash_shift.h"

#include <QObject>

#include <functional>
#include <optional>

namespace kelu {

class RstShiftWatch;

// The watch's value: 0 unknown, 1 none, 2 open, with the open shift.
struct RstShiftReading {
    int status = 0;
    std::optional<rest::CashShift> shift;
};

// Calls `onValue` with the watch's value now and after every change, while `context` lives.
void followRstShift(RstShiftWatch &watch, QObject *context, std::function<void(const RstShiftReading &)> onValue);
// Starts a refresh of the watch.
void refreshRstShift(RstShiftWatch &watch);

}  // namespace kelu
