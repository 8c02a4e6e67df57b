/*
 * Converts the unreturned base quantity to the line's unit: qty 2, base 24, 12 returned gives 1.
 */
#include "domain/calc/returnable_qty.h"

namespace kelu {

std::optional<double> returnableQty(double qty, double qtyBase, double returnedQtyBase) {
    const double remaining = qtyBase - returnedQtyBase;
    if (remaining <= 0) return std::nullopt;
    const double ratio = qtyBase > 0 ? qty / qtyBase : 1.0;
    return remaining * ratio;
}

}  // namespace kelu
