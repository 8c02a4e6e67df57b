// The promotion discount of each cart line. The promotion engine reports one discount per
// product; a product sold on several lines (in several units) gets it once, shared among its
// lines by their gross (qty × price), the last of its lines taking what the others leave, so the
// shares add up to the product's discount exactly. Qt-free.
#pragma once

#include "domain/pos/cart_line.h"
#include "domain/promotions/promo_outcome.h"

#include <vector>

namespace kelu {

// One share per line, in cart order; 0 for a product no promotion touched.
std::vector<double> promoLineShares(const std::vector<CartLine> &lines, const PromoOutcome &promo);

}  // namespace kelu
