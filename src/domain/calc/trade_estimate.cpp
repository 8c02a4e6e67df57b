/*
 * Estimates the net in plain doubles; only the net is floored, so 80 off 50 gives discount 80, net
 * 0.
 */
#include "domain/calc/trade_estimate.h"

#include <algorithm>

namespace kelu {

TradeEstimate tradeEstimate(double subtotal, double discountPercent, double discountAmount) {
    TradeEstimate out;
    out.subtotal = subtotal;
    out.headerDiscount = discountAmount > 0 ? discountAmount : subtotal * discountPercent / 100.0;
    out.net = std::max(0.0, subtotal - out.headerDiscount);
    return out;
}

}  // namespace kelu
