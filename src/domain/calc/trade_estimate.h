// The local estimate of a trade document's form (a sales or purchase invoice or return): its
// lines' totals added up, less the header's discount, before tax. Nothing is rounded. Qt-free.
#pragma once

namespace kelu {

struct TradeEstimate {
    double subtotal = 0;
    double headerDiscount = 0;
    double net = 0;

    bool operator==(const TradeEstimate &) const = default;
};

// The header discount is the amount when it is above 0, else the subtotal's percent; the net
// never goes below 0.
TradeEstimate tradeEstimate(double subtotal, double discountPercent, double discountAmount);

}  // namespace kelu
