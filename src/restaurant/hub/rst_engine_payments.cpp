// The payment commands of the engine: recording a payment (with its allocations to items) and
// voiding one while the bill is still open.
#include "restaurant/hub/rst_engine.h"
#include "restaurant/hub/rst_bill_steps.h"
#include "restaurant/hub/rst_command_steps.h"

#include "base/json/json_utils.h"
#include "data/db/db_connection.h"
#include "restaurant/data/rst_json.h"
#include "restaurant/domain/rst_exception.h"
#include "restaurant/hub/rst_hub_tables.h"

#include <cmath>

namespace kelu {

using Json = nlohmann::ordered_json;

namespace {

// Used only for the amounts in error messages, not for stored values.
std::string num(double v) { return shortestDoubleText(v); }

// The comparison is exact and in lower case, so "Cash" is refused. recordPayment also compares
// with "cash" when it works out the change.
bool isMethod(const QString &m) {
    return m == QLatin1String("cash") || m == QLatin1String("card") || m == QLatin1String("wallet") ||
           m == QLatin1String("other");
}

// Stores the new paid amount as a full value, not as a difference, and bases the version on the
// item passed in. The caller must therefore have just read the item; an older copy would overwrite
// a payment made in between.
void setItemPaid(RstCommandContext &ctx, const RstOrderItem &item, double paid) {
    RstOrderItemsCompanion change;
    change.paidAmount = paid;
    change.version = item.version + 1;
    itemsT().update(ctx.db, change, itemsT().uuid.eq(item.uuid));
}

} // namespace

// Checks the amount against what is left on the bill, stores the payment, spreads it over items if
// asked, and then raises the bill's totals. The tip is kept apart throughout: it counts neither
// towards the remaining amount nor towards the allocations.
QCoro::Task<RstResult> RstEngine::recordPayment(RstActor actor, std::optional<QString> key, PaymentInput in) {
    RstCommandBody body = [in, key](RstCommandContext &ctx) -> Json {
        if (!isMethod(in.method)) throw RstException(RstError::validationFailed, in.method.toStdString());
        // The checks below run on the values after cents(), which are the same values that get
        // stored.
        const double amount = cents(in.amount);
        const double tip = cents(in.tipAmount);
        // The negated comparisons refuse NaN, and isfinite refuses infinity. The amount must be
        // above zero, while a tip of zero is fine.
        if (!(amount > 0) || !std::isfinite(amount) || !(tip >= 0) || !std::isfinite(tip)) throw RstException(RstError::validationFailed, "amount");
        RstBill bill = RstBilling::billOrThrow(ctx.db, in.billUuid);
        if (bill.status != QLatin1String("UNPOSTED")) throw RstException(RstError::invalidTransition, bill.status.toStdString());
        // The first payment prices the bill afresh; it is frozen from then on.
        if (!(bill.paidTotal > 0.005)) bill = RstSteps::recalcBill(ctx, bill.uuid);
        // Rounding removes the tail left by subtracting doubles. With a grand total of 50.30 and
        // 20.10 paid, 30.20 remains: a payment of 30.20 passes, and 30.21 is refused because it
        // exceeds 30.205.
        const double remaining = std::round((bill.grandTotal - bill.paidTotal) * 100.0) / 100.0;
        if (amount > remaining + 0.005)
            throw RstException(RstError::overpayment, "amount " + num(amount) + " > remaining " + num(remaining),
                               {{"remaining", remaining}});
        // Taken after the possible recalculation, so each line's share fits the price just fixed.
        // These shares are the limits for the allocations below.
        const BillTotals totals = RstBilling::totalsOf(ctx.db, bill.uuid, ctx.pricing);

        const QString paymentUuid = in.paymentUuid.value_or(RstCommandContext::newUuid());
        // Without a key the table's unique column cannot be filled: the dispatcher refuses that.
        RstPaymentsCompanion row =
            RstPaymentsCompanion::insert(paymentUuid, bill.uuid, key.value_or(RstCommandContext::newUuid()), ctx.now);
        row.partUuid.emplace(in.partUuid);
        row.method = in.method;
        row.amount = amount;
        row.tipAmount = tip;
        row.receivedAmount.emplace(in.receivedAmount);
        row.referenceNo.emplace(in.referenceNo);
        row.receivedBy.emplace(ctx.actor.userId);
        row.deviceUuid.emplace(ctx.actor.deviceUuid ? std::optional<QString>(QString::fromStdString(*ctx.actor.deviceUuid))
                                                    : std::nullopt);
        paymentsT().insert(ctx.db, row);

        // Anything that is not an array counts as no allocations. The payment then lowers what the
        // bill still owes without marking an item as paid.
        const Json allocations = in.allocations.is_array() ? in.allocations : Json::array();
        double sum = 0;
        for (const Json &entry : allocations) {
            const auto itemUuid = J::stringOrNull(jsonField(entry, "item_uuid"));
            const double a = cents(J::number(jsonField(entry, "amount"), 0.0));
            // An entry without an item or without a positive amount is skipped, not refused. It
            // still makes the list non-empty, so a list holding only such entries adds up to 0 and
            // fails the sum check below.
            if (!itemUuid || itemUuid->empty() || !(a > 0)) continue;
            const QString uuid = QString::fromStdString(*itemUuid);
            // The item is read again for each entry. If it is listed twice, the second entry sees
            // the amount the first one added, and both together stay within the item's share.
            const RstOrderItem item = RstServiceRows::itemOrThrow(ctx.db, uuid);
            const BillLineTotal *line = nullptr;
            for (const BillLineTotal &l : totals.lines)
                if (l.uuid == *itemUuid) {
                    line = &l;
                    break;
                }
            if (!line) throw RstException(RstError::validationFailed, "item not on bill: " + *itemUuid);
            // An item cannot be paid beyond its share, with half a cent of tolerance. With a share
            // of 20 and 15 already paid, 5 is accepted and 5.01 refused.
            if (item.paidAmount + a > line->share + 0.005)
                throw RstException(RstError::overpayment,
                                   "item " + *itemUuid + ": " + num(item.paidAmount) + " + " + num(a) + " > " +
                                       num(line->share),
                                   {{"item_uuid", *itemUuid}, {"share", line->share}});
            allocationsT().insert(ctx.db, RstPaymentAllocationsCompanion::insert(RstCommandContext::newUuid(), paymentUuid,
                                                                                  uuid, {.amount = a}));
            setItemPaid(ctx, item, cents(item.paidAmount + a));
            sum = cents(sum + a);
        }
        // Once allocations are given they must cover the whole amount without the tip. For a
        // payment of 30, entries of 10 and 20 pass, while 10 and 19 are refused.
        if (!allocations.empty() && std::fabs(sum - amount) > 0.005)
            throw RstException(RstError::validationFailed, "allocations " + num(sum) + " != amount " + num(amount));

        RstBillsCompanion change;
        change.paidTotal = cents(bill.paidTotal + amount);
        change.tipTotal = cents(bill.tipTotal + tip);
        change.version = bill.version + 1;
        billsT().update(ctx.db, change, billsT().uuid.eq(bill.uuid));
        RstBilling::enterCheckout(ctx, bill);
        // Read back after both the totals and enterCheckout, so the queue entry, the event and the
        // answer show the bill's final state.
        const RstBill stored = RstBilling::billOrThrow(ctx.db, bill.uuid);
        ctx.queueEntity(QStringLiteral("bill"), bill.uuid, stored.version);
        ctx.queueEntity(QStringLiteral("payment"), paymentUuid, 1);
        ctx.emitEvent(QStringLiteral("PAYMENT_CREATED"), QStringLiteral("payment"), paymentUuid,
                      Json{{"payment_uuid", paymentUuid.toStdString()},
                           {"bill_uuid", bill.uuid.toStdString()},
                           {"method", in.method.toStdString()},
                           {"amount", amount},
                           {"tip_amount", tip},
                           {"allocations", in.allocations}},
                      QStringLiteral("POS"), bill.sessionUuid);
        const Json json = RstServiceRows::billJson(stored);
        ctx.emitEvent(QStringLiteral("BILL_UPDATED"), QStringLiteral("bill"), bill.uuid, json, QStringLiteral("ALL"),
                      bill.sessionUuid);
        // Change is worked out only for cash with a known received amount, and the tip is taken
        // from that cash too. Receiving 50 for 42 plus a tip of 3 gives 5; receiving too little
        // gives 0, not a negative number.
        double change_ = 0;
        if (in.method == QLatin1String("cash") && in.receivedAmount)
            change_ = std::max(0.0, cents(*in.receivedAmount - amount - tip));
        return Json{{"payment_uuid", paymentUuid.toStdString()}, {"change", change_}, {"bill", json}};
    };
    return command(QStringLiteral("RECORD_PAYMENT"), std::move(actor), std::move(key), std::move(body), "take_payment");
}

// Takes a payment back by marking its row VOIDED, not by deleting it, then lowers the paid amounts
// of its items and the totals of its bill.
QCoro::Task<RstResult> RstEngine::voidPayment(RstActor actor, std::optional<QString> key, QString paymentUuid,
                                              QString reason) {
    RstCommandBody body = [=](RstCommandContext &ctx) -> Json {
        const auto payment = paymentsT().selectOne(ctx.db, paymentsT().uuid.eq(paymentUuid));
        if (!payment) throw RstException(RstError::notFound, "payment " + paymentUuid.toStdString());
        // Only a CONFIRMED payment can be voided, so a second attempt fails here and the money is
        // not subtracted twice.
        if (payment->status != QLatin1String("CONFIRMED"))
            throw RstException(RstError::invalidTransition, payment->status.toStdString());
        const RstBill bill = RstBilling::billOrThrow(ctx.db, payment->billUuid);
        if (bill.status != QLatin1String("UNPOSTED")) throw RstException(RstError::invalidTransition, bill.status.toStdString());
        RstPaymentsCompanion voided;
        voided.status = QStringLiteral("VOIDED");
        voided.voidReason.emplace(reason);
        paymentsT().update(ctx.db, voided, paymentsT().uuid.eq(paymentUuid));
        // The allocation rows stay and tell how much each item gives back: an item with 15 paid
        // and an allocation of 5 returns to 10. Reading the item in each round keeps this right
        // when two rows name the same item, and the result is held at zero or above.
        for (const RstPaymentAllocation &a : allocationsT().select(ctx.db, allocationsT().paymentUuid.eq(paymentUuid))) {
            const RstOrderItem item = RstServiceRows::itemOrThrow(ctx.db, a.itemUuid);
            setItemPaid(ctx, item, std::max(0.0, cents(item.paidAmount - a.amount)));
        }
        RstBillsCompanion change;
        // The bill is not repriced here. If this brings the paid total back to zero, the next
        // recordPayment treats its payment as the first again and recalculates the bill.
        change.paidTotal = cents(bill.paidTotal - payment->amount);
        change.tipTotal = cents(bill.tipTotal - payment->tipAmount);
        change.version = bill.version + 1;
        billsT().update(ctx.db, change, billsT().uuid.eq(bill.uuid));
        const RstBill stored = RstBilling::billOrThrow(ctx.db, bill.uuid);
        ctx.queueEntity(QStringLiteral("bill"), bill.uuid, stored.version);
        // A payment is queued as 1 when recorded and as 2 here. No higher number is needed, since
        // a voided payment cannot be voided again.
        ctx.queueEntity(QStringLiteral("payment"), paymentUuid, 2);
        ctx.emitEvent(QStringLiteral("PAYMENT_VOIDED"), QStringLiteral("payment"), paymentUuid,
                      Json{{"payment_uuid", paymentUuid.toStdString()}, {"reason", reason.toStdString()}},
                      QStringLiteral("POS"), bill.sessionUuid);
        const Json json = RstServiceRows::billJson(stored);
        ctx.emitEvent(QStringLiteral("BILL_UPDATED"), QStringLiteral("bill"), bill.uuid, json, QStringLiteral("ALL"),
                      bill.sessionUuid);
        // The answer is the bill itself, whereas recordPayment nests it under "bill" beside the
        // payment's uuid and the change.
        return json;
    };
    return command(QStringLiteral("VOID_PAYMENT"), std::move(actor), std::move(key), std::move(body), "void_payment");
}

}  // namespace kelu
