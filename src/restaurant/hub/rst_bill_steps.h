// The bill operations that the bill, payment and checkout commands share, run inside the calling
// command's transaction: finding bills, the calculator input of a bill, the frozen check, the
// discount limit check and entering checkout.
#pragma once

#include "restaurant/domain/rst_bill_calculator.h"
#include "restaurant/hub/rst_command_context.h"
#include "restaurant/hub/rst_service_rows.h"

namespace kelu {

namespace RstBilling {

// NOT_FOUND "bill <uuid>" when there is none.
RstBill billOrThrow(DbConnection &c, const QString &uuid);
// Whether the bill is a delivery order's bill whose fixed charge is the delivery fee.
bool isDeliveryBill(DbConnection &c, const RstBill &bill);
// The calculator input of the bill over its items (cancelled ones included, in bill order).
BillInput billInput(DbConnection &c, const RstBill &bill, const std::vector<RstOrderItem> &items,
                    const RstPricing &pricing);
// The totals computed now from the bill's current items and choices; nothing is written.
BillTotals totalsOf(DbConnection &c, const QString &billUuid, const RstPricing &pricing);
// INVALID_TRANSITION unless the bill is open for pricing changes (DRAFT or UNPOSTED, not paid).
void requireUnpaid(const RstBill &bill);
// DISCOUNT_LIMIT_EXCEEDED when the discount exceeds the actor's limit in percent of the base.
void checkDiscountLimit(const RstActor &actor, const QString &type, double value, double base);
// Records who started checkout and moves the bill's session to CHECKOUT (CHECKOUT_STARTED).
void enterCheckout(RstCommandContext &ctx, const RstBill &bill);
// The bill's payments (only the CONFIRMED ones when asked), by creation time, then storage order.
std::vector<RstPayment> paymentsOfBill(DbConnection &c, const QString &billUuid, bool confirmedOnly = true);
// The text trimmed; none when none or empty after trimming.
std::optional<QString> clean(const std::optional<QString> &text);

} // namespace RstBilling

}  // namespace kelu
