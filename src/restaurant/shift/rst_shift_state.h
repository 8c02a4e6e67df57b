// The cash-shift state the restaurant screens follow (the value of the device's shift watch): its
// status, unknown (before the first read, or after a read that failed), none (no open shift) or
// open, and the open shift itself when there is one.
#pragma once

#include "data/models/pos/cash_shift.h"

#include <optional>

namespace kelu {

enum class RstShiftStatus { unknown, none, open };

struct RstShiftState {
    RstShiftStatus status = RstShiftStatus::unknown;
    std::optional<rest::CashShift> shift;

    friend bool operator==(const RstShiftState &a, const RstShiftState &b) {
        if (a.status != b.status || a.shift.has_value() != b.shift.has_value()) return false;
        if (!a.shift) return true;
        return a.shift->id == b.shift->id && a.shift->openedAt == b.shift->openedAt &&
               a.shift->closedAt == b.shift->closedAt && a.shift->isOpen == b.shift->isOpen &&
               a.shift->cashAccountName == b.shift->cashAccountName;
    }
};

}  // namespace kelu
