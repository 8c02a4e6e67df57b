// What is left to return of an invoice line (a sale's or a purchase's). Qt-free.
#pragma once

#include <optional>

namespace kelu {

// In the line's own unit: the base quantity not yet returned times qty ÷ qty_base (1 without a
// base quantity); none when nothing is left.
std::optional<double> returnableQty(double qty, double qtyBase, double returnedQtyBase);

}  // namespace kelu
