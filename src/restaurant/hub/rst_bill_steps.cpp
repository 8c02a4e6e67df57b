/*
 * Holds the steps that look up, price, guard and check out a restaurant bill. For pricing, the
 * bill and its items are read through the connection, flattened by billInput and handed to
 * calculateBill, so totals come from the current rows. The guards report a refusal by throwing
 * RstException. enterCheckout is the one function here that writes, and it moves the bill's
 * session along with the bill.
 */
#include "restaurant/hub/rst_bill_steps.h"

#include "base/json/json_utils.h"
#include "data/db/db_connection.h"
#include "restaurant/domain/rst_exception.h"
#include "restaurant/domain/rst_state_machines.h"
#include "restaurant/hub/rst_command_steps.h"
#include "restaurant/hub/rst_hub_tables.h"

#include <cstdio>

namespace kelu {

namespace {
} // namespace

namespace RstBilling {

RstBill billOrThrow(DbConnection &c, const QString &uuid) {
    auto row = billsT().selectOne(c, billsT().uuid.eq(uuid));
    if (!row) throw RstException(RstError::notFound, "bill " + uuid.toStdString());
    return std::move(*row);
}

// A delivery bill needs both a FIXED service charge and an order of type DELIVERY. The cheap tests
// on the bill come first and spare the order lookup, and an order that is not found counts as no
// delivery.
bool isDeliveryBill(DbConnection &c, const RstBill &bill) {
    if (!bill.orderUuid || bill.serviceChargeMode != QLatin1String("FIXED")) return false;
    const auto order = RstServiceRows::order(c, *bill.orderUuid);
    return order && order->orderType == QLatin1String("DELIVERY");
}

BillInput billInput(DbConnection &c, const RstBill &bill, const std::vector<RstOrderItem> &items,
                    const RstPricing &pricing) {
    const bool removed = bill.serviceChargeRemovedBy.has_value();
    // A removed service charge also rules out delivery, so the delivery fee falls to 0 together
    // with the charge.
    const bool delivery = !removed && isDeliveryBill(c, bill);
    BillInput in;
    // One inclusive flag for the whole bill: the first item's, else the POS default.
    in.taxRate = items.empty() ? pricing.taxRate : items.front().taxRate;
    in.taxInclusive = items.empty() ? pricing.pricesIncludeTax : items.front().taxInclusive;
    for (const RstOrderItem &item : items) {
        BillLineInput line;
        line.uuid = item.uuid.toStdString();
        line.unitPrice = item.unitPrice;
        line.optionsTotal = item.optionsTotal;
        line.qty = item.qty;
        line.takeaway = item.takeaway;
        line.discountType = item.discountType.toStdString();
        line.discountValue = item.discountValue;
        line.cancelled = item.kitchenStatus == QLatin1String("CANCELLED");
        line.taxRate = item.taxRate;
        in.lines.push_back(std::move(line));
    }
    in.discountType = bill.discountType.toStdString();
    in.discountValue = bill.discountValue;
    // On a delivery bill the service charge value is the delivery fee. A FIXED charge of 5.00
    // therefore goes out as mode NONE with a deliveryFee of 5.00, which keeps it from counting as
    // both.
    in.serviceChargeMode = removed || delivery ? std::string("NONE") : bill.serviceChargeMode.toStdString();
    in.serviceChargeValue = bill.serviceChargeValue;
    in.serviceChargeTaxable = bill.serviceChargeTaxable;
    in.serviceTaxRate = pricing.serviceTaxRate;
    in.deliveryFee = delivery ? bill.serviceChargeValue : 0.0;
    in.deliveryTaxRate = pricing.deliveryTaxRate;
    in.cashRounding = pricing.cashRounding;
    in.minorUnits = pricing.minorUnits;
    return in;
}

// Computes without writing anything back, and throws notFound for an unknown bill.
BillTotals totalsOf(DbConnection &c, const QString &billUuid, const RstPricing &pricing) {
    const RstBill bill = billOrThrow(c, billUuid);
    return calculateBill(billInput(c, bill, RstServiceRows::itemsOfBill(c, bill), pricing));
}

void requireUnpaid(const RstBill &bill) {
    if (bill.status != QLatin1String("DRAFT") && bill.status != QLatin1String("UNPOSTED"))
        throw RstException(RstError::invalidTransition, bill.status.toStdString());
    // An open status alone is not enough, since such a bill may already carry a payment. The half
    // cent of slack keeps floating-point residue from counting as one.
    if (bill.paidTotal > 0.005) throw RstException(RstError::invalidTransition, "bill is frozen after the first payment");
}

void checkDiscountLimit(const RstActor &actor, const QString &type, double value, double base) {
    if (type == QLatin1String("NONE") || !(value > 0)) return;
    // An actor without a limit counts as limit 0 and may give no discount.
    const double limit = actor.discountLimit.value_or(0.0);
    // A discount that is no percentage is converted to one: 15 on a base of 60 is 25%, which a
    // limit of 20 refuses. Without a positive base it counts as 100%.
    const double requested = type == QLatin1String("PERCENT") ? value : base > 0 ? value / base * 100.0 : 100.0;
    // The tiny margin lets a discount exactly at the limit pass despite division error.
    if (requested <= limit + 1e-9) return;
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", requested);
    throw RstException(RstError::discountLimitExceeded, "limit " + shortestDoubleText(limit) + "%, requested " + text + "%",
                       {{"limit", limit}});
}

// Starter and device are overwritten on each call, even when the session is already in CHECKOUT.
// The bill's own status stays as it is, and a bill without a session stops after that update.
void enterCheckout(RstCommandContext &ctx, const RstBill &bill) {
    RstBillsCompanion change;
    change.checkoutStartedBy.emplace(ctx.actor.userId);
    change.checkoutDevice.emplace(ctx.actor.deviceUuid ? std::optional<QString>(QString::fromStdString(*ctx.actor.deviceUuid))
                                                       : std::nullopt);
    billsT().update(ctx.db, change, billsT().uuid.eq(bill.uuid));
    if (!bill.sessionUuid) return;
    const RstSession session = RstServiceRows::sessionOrThrow(ctx.db, *bill.sessionUuid);
    // The transition table allows START_CHECKOUT from CHECKOUT, so without this return a repeated
    // call would emit CHECKOUT_STARTED again.
    if (session.status == QLatin1String("CHECKOUT")) return;
    // Throws for a session that cannot enter checkout, such as one still OPEN. The bill update has
    // already run by then, so the caller needs a transaction to roll it back.
    const QString next =
        QString::fromStdString(RstStateMachines::sessionTransition(session.status.toStdString(), "START_CHECKOUT"));
    RstSteps::setSessionStatus(ctx, session, next);
    ctx.emitEvent(QStringLiteral("CHECKOUT_STARTED"), QStringLiteral("bill"), bill.uuid,
                  nlohmann::ordered_json{{"bill_uuid", bill.uuid.toStdString()}, {"session_uuid", session.uuid.toStdString()}},
                  QStringLiteral("ALL"), session.uuid);
}

std::vector<RstPayment> paymentsOfBill(DbConnection &c, const QString &billUuid, bool confirmedOnly) {
    const auto &p = RstPaymentsTable::instance();
    // The rowid breaks ties between payments with the same creation time and keeps their order
    // stable.
    const db::OrderTerm storage{QStringLiteral("rowid ASC")};
    if (confirmedOnly)
        return p.select(c, p.billUuid.eq(billUuid) && p.status.eq(QStringLiteral("CONFIRMED")),
                        {p.createdAt.asc(), storage});
    return p.select(c, p.billUuid.eq(billUuid), {p.createdAt.asc(), storage});
}

// Missing, empty and blank-only text all become no value, so a result that is present holds
// visible text.
std::optional<QString> clean(const std::optional<QString> &text) {
    if (!text) return std::nullopt;
    QString t = text->trimmed();
    if (t.isEmpty()) return std::nullopt;
    return t;
}

} // namespace RstBilling

}  // namespace kelu
