// The bill commands of the engine: entering and leaving checkout, asking for the bill, bill and
// item discounts, the service charge, the bill's customer, the preliminary bill and receipt
// prints, and completing an order.
#include "restaurant/hub/rst_engine.h"
#include "restaurant/hub/rst_print_outcome.h"
#include "restaurant/hub/rst_bill_steps.h"
#include "restaurant/hub/rst_command_steps.h"

#include "data/db/db_connection.h"
#include "restaurant/domain/rst_exception.h"
#include "restaurant/domain/rst_state_machines.h"
#include "restaurant/hub/rst_hub_tables.h"
#include "restaurant/hub/rst_optional_json.h"
#include "restaurant/hub/rst_bill_status.h"

namespace kelu {

using Json = nlohmann::ordered_json;

namespace {


// Reads the bill afresh, so a command that has just updated the row answers with the stored state
// and not with the copy it loaded before the write.
Json billResult(RstCommandContext &ctx, const QString &billUuid) {
    return RstServiceRows::billJson(RstBilling::billOrThrow(ctx.db, billUuid));
}

// The DISCOUNT_APPLIED payload carries the discount as requested, even one that clears it.
Json discountPayload(const char *idKey, const QString &uuid, const QString &type, double value, const RstActor &actor) {
    // idKey names the id field, "bill_uuid" or "item_uuid", so both discount commands emit the
    // same payload shape. An actor without a user id gives "by": null.
    return Json{{idKey, uuid.toStdString()},
                {"discount_type", type.toStdString()},
                {"discount_value", value},
                {"by", actor.userId ? Json(*actor.userId) : Json()}};
}

// A discount of 0 or below clears it.
QString discountType(const QString &type, double value) { return value > 0 ? type : QStringLiteral("NONE"); }

} // namespace

// Like the other commands, it packs its work into a body and hands that to command() with a name
// and a permission. The body captures by value because this function is no coroutine: its
// parameters are gone once it returns the task, so references to them would dangle if the body ran
// later.
QCoro::Task<RstResult> RstEngine::startCheckout(RstActor actor, std::optional<QString> key, QString billUuid) {
    RstCommandBody body = [=](RstCommandContext &ctx) -> Json {
        const RstBill bill = RstBilling::billOrThrow(ctx.db, billUuid);
        // The exception carries the status that blocked the command, so the caller can tell a
        // posted bill from one in another state.
        if (bill.status != QLatin1String("UNPOSTED")) throw RstException(RstError::invalidTransition, bill.status.toStdString());
        RstBilling::enterCheckout(ctx, bill);
        // The reply is built from what recalcBill returns, since the bill loaded above predates
        // the move into checkout.
        return RstServiceRows::billJson(RstSteps::recalcBill(ctx, billUuid));
    };
    return command(QStringLiteral("START_CHECKOUT"), std::move(actor), std::move(key), std::move(body), "start_checkout");
}

// Takes the table session back out of checkout. The body writes no bill or payment row itself;
// what changes is the session's status, so payments already taken stay recorded.
QCoro::Task<RstResult> RstEngine::cancelCheckout(RstActor actor, std::optional<QString> key, QString billUuid) {
    RstCommandBody body = [=](RstCommandContext &ctx) -> Json {
        const RstBill bill = RstBilling::billOrThrow(ctx.db, billUuid);
        // The permission depends on the stored bill, so it is checked here and not by command().
        // More than half a cent paid counts as money taken: 20.00 needs reopen_checkout, while 0
        // or a rounding rest of 0.004 needs start_checkout.
        require(ctx.actor, bill.paidTotal > 0.005 ? "reopen_checkout" : "start_checkout");
        // A bill made for a single order has no session, hence no checkout status to step back
        // from. The check must stay ahead of the dereference on the next line.
        if (!bill.sessionUuid) throw RstException(RstError::invalidTransition, "no table session");
        const RstSession session = RstServiceRows::sessionOrThrow(ctx.db, *bill.sessionUuid);
        // The state machine picks the next status from the current one, so the rule on which
        // statuses may leave checkout is not repeated here.
        const QString next =
            QString::fromStdString(RstStateMachines::sessionTransition(session.status.toStdString(), "CANCEL_CHECKOUT"));
        RstSteps::setSessionStatus(ctx, session, next);
        ctx.emitEvent(QStringLiteral("CHECKOUT_CANCELLED"), QStringLiteral("bill"), billUuid,
                      Json{{"bill_uuid", billUuid.toStdString()}, {"session_uuid", session.uuid.toStdString()}},
                      QStringLiteral("ALL"), session.uuid);
        return Json{{"session_uuid", session.uuid.toStdString()}, {"status", next.toStdString()}};
    };
    // nullopt because no single permission fits; the body makes its own check once it knows the
    // paid total.
    return command(QStringLiteral("CANCEL_CHECKOUT"), std::move(actor), std::move(key), std::move(body), std::nullopt);
}

// Works on the session, not on a bill: the session's status moves on, and the same JSON serves as
// event payload and as reply, so listeners and caller see the same status.
QCoro::Task<RstResult> RstEngine::requestBill(RstActor actor, std::optional<QString> key, QString sessionUuid) {
    RstCommandBody body = [=](RstCommandContext &ctx) -> Json {
        const RstSession session = RstServiceRows::sessionOrThrow(ctx.db, sessionUuid);
        const QString next =
            QString::fromStdString(RstStateMachines::sessionTransition(session.status.toStdString(), "REQUEST_BILL"));
        RstSteps::setSessionStatus(ctx, session, next);
        const Json result{{"session_uuid", sessionUuid.toStdString()}, {"status", next.toStdString()}};
        ctx.emitEvent(QStringLiteral("BILL_REQUESTED"), QStringLiteral("session"), sessionUuid, result,
                      QStringLiteral("ALL"), sessionUuid);
        return result;
    };
    return command(QStringLiteral("REQUEST_BILL"), std::move(actor), std::move(key), std::move(body), "request_bill");
}

// Checks come first, then the write, then the event, then the recalculation. recalcBill gets just
// the bill's uuid, so the new discount has to be in the row before it runs.
QCoro::Task<RstResult> RstEngine::applyBillDiscount(RstActor actor, std::optional<QString> key, QString billUuid,
                                                    QString type, double value,
                                                    std::optional<std::int64_t> expectedVersion) {
    RstCommandBody body = [=](RstCommandContext &ctx) -> Json {
        const RstBill bill = RstBilling::billOrThrow(ctx.db, billUuid);
        // Compares the version the caller worked from with the stored one before anything is
        // written; expectedVersion may be left out.
        RstCommandContext::checkVersion(bill.version, expectedVersion);
        RstBilling::requireUnpaid(bill);
        // The limit is judged against the subtotal stored on the bill, before this discount is
        // applied to it.
        RstBilling::checkDiscountLimit(ctx.actor, type, value, bill.subtotal);
        RstBillsCompanion change;
        // Type and value are normalised together so that they never disagree: a value of 5 is
        // stored with its type, while 0 or -5 is stored as NONE with 0.0.
        change.discountType = discountType(type, value);
        change.discountValue = value > 0 ? value : 0.0;
        // emplace sets the column even when the actor has no user id; null is then written in
        // place of whoever gave the previous discount. Clearing a discount also records the actor.
        change.discountBy.emplace(ctx.actor.userId);
        billsT().update(ctx.db, change, billsT().uuid.eq(billUuid));
        ctx.emitEvent(QStringLiteral("DISCOUNT_APPLIED"), QStringLiteral("bill"), billUuid,
                      discountPayload("bill_uuid", billUuid, type, value, ctx.actor), QStringLiteral("POS"),
                      bill.sessionUuid);
        return RstServiceRows::billJson(RstSteps::recalcBill(ctx, billUuid));
    };
    return command(QStringLiteral("APPLY_BILL_DISCOUNT"), std::move(actor), std::move(key), std::move(body),
                   "bill_discount");
}

// Discounts one order line. Both the line and its bill must be free of payments, because a later
// price change would no longer match what was paid for.
QCoro::Task<RstResult> RstEngine::applyItemDiscount(RstActor actor, std::optional<QString> key, QString itemUuid,
                                                    QString type, double value) {
    RstCommandBody body = [=](RstCommandContext &ctx) -> Json {
        const RstOrderItem item = RstServiceRows::itemOrThrow(ctx.db, itemUuid);
        // Amounts up to half a cent count as unpaid, which absorbs rounding in the stored doubles.
        if (item.paidAmount > 0.005) throw RstException(RstError::itemLockedPaid);
        if (item.kitchenStatus == QLatin1String("CANCELLED")) throw RstException(RstError::itemNotEditable);
        const RstOrder order = RstServiceRows::orderOrThrow(ctx.db, item.orderUuid);
        // An order may not have a bill yet. The discount is then stored on the item alone, and the
        // unpaid check and the recalculation are skipped.
        const std::optional<RstBill> bill = RstServiceRows::billOfOrder(ctx.db, order);
        if (bill) RstBilling::requireUnpaid(*bill);
        // The limit's base is the whole line with its options: a unit price of 8.00 plus 1.50 of
        // options at quantity 2 gives 19.00.
        RstBilling::checkDiscountLimit(ctx.actor, type, value, (item.unitPrice + item.optionsTotal) * item.qty);
        RstOrderItemsCompanion change;
        change.discountType = discountType(type, value);
        change.discountValue = value > 0 ? value : 0.0;
        change.version = item.version + 1;
        itemsT().update(ctx.db, change, itemsT().uuid.eq(itemUuid));
        ctx.emitEvent(QStringLiteral("DISCOUNT_APPLIED"), QStringLiteral("order_item"), itemUuid,
                      discountPayload("item_uuid", itemUuid, type, value, ctx.actor), QStringLiteral("POS"),
                      order.sessionUuid);
        // The bill's stored totals include this line, so they are refreshed in the same command,
        // after the item row is updated.
        if (bill) RstSteps::recalcBill(ctx, bill->uuid);
        ctx.queueEntity(QStringLiteral("order"), order.uuid, order.version);
        return Json{{"item_uuid", itemUuid.toStdString()}};
    };
    return command(QStringLiteral("APPLY_ITEM_DISCOUNT"), std::move(actor), std::move(key), std::move(body),
                   "item_discount");
}

// Removes or restores the service charge. One nullable column holds both facts: a value means
// removed and names the user, null means the charge applies.
QCoro::Task<RstResult> RstEngine::setServiceCharge(RstActor actor, std::optional<QString> key, QString billUuid,
                                                   bool removed) {
    RstCommandBody body = [=](RstCommandContext &ctx) -> Json {
        const RstBill bill = RstBilling::billOrThrow(ctx.db, billUuid);
        RstBilling::requireUnpaid(bill);
        RstBillsCompanion change;
        // An actor without a user id is stored as 0, because null would read as "not removed". So
        // removed with user 7 stores 7, removed without a user stores 0, and not removed stores
        // null.
        change.serviceChargeRemovedBy.emplace(removed ? std::optional<std::int64_t>(ctx.actor.userId.value_or(0))
                                                      : std::nullopt);
        billsT().update(ctx.db, change, billsT().uuid.eq(billUuid));
        ctx.emitEvent(QStringLiteral("SERVICE_CHARGE_CHANGED"), QStringLiteral("bill"), billUuid,
                      Json{{"bill_uuid", billUuid.toStdString()}, {"removed", removed}}, QStringLiteral("POS"),
                      bill.sessionUuid);
        return RstServiceRows::billJson(RstSteps::recalcBill(ctx, billUuid));
    };
    return command(QStringLiteral("SET_SERVICE_CHARGE"), std::move(actor), std::move(key), std::move(body),
                   "remove_service_charge");
}

// Sets or clears the customer of an open bill. There is no requireUnpaid here, so a part payment
// alone does not block it; completeCheckout needs the party id this stores before it allows a sale
// on credit.
QCoro::Task<RstResult> RstEngine::setBillCustomer(RstActor actor, std::optional<QString> key, QString billUuid,
                                                  std::optional<QString> customerName,
                                                  std::optional<std::int64_t> partyId) {
    RstCommandBody body = [=](RstCommandContext &ctx) -> Json {
        const RstBill bill = RstBilling::billOrThrow(ctx.db, billUuid);
        if (!isOpenBill(bill.status)) throw RstException(RstError::invalidTransition, bill.status.toStdString());
        RstBillsCompanion change;
        change.partyId.emplace(partyId);
        // The name is kept only together with a party id. Party 12 with a name stores both; a name
        // without a party stores null in both columns, which is also how a customer is removed.
        change.customerName.emplace(partyId ? RstBilling::clean(customerName) : std::nullopt);
        // Totals do not depend on the customer, so recalcBill is not called and the version is
        // raised by hand.
        change.version = bill.version + 1;
        billsT().update(ctx.db, change, billsT().uuid.eq(billUuid));
        // Read after the update so that the event and the reply both carry the new customer and
        // version.
        const Json json = billResult(ctx, billUuid);
        ctx.queueEntity(QStringLiteral("bill"), billUuid, bill.version + 1);
        ctx.emitEvent(QStringLiteral("BILL_UPDATED"), QStringLiteral("bill"), billUuid, json, QStringLiteral("ALL"),
                      bill.sessionUuid);
        return json;
    };
    return command(QStringLiteral("SET_BILL_CUSTOMER"), std::move(actor), std::move(key), std::move(body),
                   "take_payment");
}

// Works in two stages: the command checks the bill and records the event, then the printer runs
// once the command has finished. A print that fails is reported in the reply and does not undo the
// recorded event.
QCoro::Task<RstResult> RstEngine::printPrelimBill(RstActor actor, std::optional<QString> key, QString billUuid) {
    RstCommandBody body = [=](RstCommandContext &ctx) -> Json {
        const RstBill bill = RstBilling::billOrThrow(ctx.db, billUuid);
        if (!isOpenBill(bill.status)) throw RstException(RstError::invalidTransition, bill.status.toStdString());
        // The event keeps the grand total as it stood at this print; the bill may still change
        // afterwards.
        ctx.emitEvent(QStringLiteral("PRELIM_BILL_PRINTED"), QStringLiteral("bill"), billUuid,
                      Json{{"bill_uuid", billUuid.toStdString()}, {"grand_total", bill.grandTotal}},
                      QStringLiteral("POS"), bill.sessionUuid);
        return Json{{"bill_uuid", billUuid.toStdString()}};
    };
    QCoro::Task<RstResult> running =
        command(QStringLiteral("PRINT_PRELIM_BILL"), std::move(actor), std::move(key), std::move(body), "request_bill");
    RstResult result = co_await std::move(running);
    // A replayed result means the command was already carried out, so a repeated request gets its
    // answer without a second copy on paper. With no printer set, the reply simply has no "print"
    // field.
    if (!result.replayed && prelimBillPrinter) {
        QCoro::Task<PrintResult> printing = prelimBillPrinter(billUuid);
        const PrintResult printed = co_await std::move(printing);
        result.data["print"] = rstPrintOutcomeJson(printed);
    }
    co_return result;
}

// Prints either the receipt of one payment, while the bill is not posted, or the posted bill as a
// whole. The body makes that choice and the part after the command prints it.
QCoro::Task<RstResult> RstEngine::printReceipt(RstActor actor, std::optional<QString> key, QString billUuid,
                                               std::optional<QString> paymentUuid) {
    RstCommandBody body = [=](RstCommandContext &ctx) -> Json {
        const RstBill bill = RstBilling::billOrThrow(ctx.db, billUuid);
        // For a posted bill no payment is chosen, even if the caller named one; the payment id in
        // the result is then null.
        const bool posted = bill.status == QLatin1String("POSTED");
        std::optional<QString> chosen;
        if (!posted) {
            const std::vector<RstPayment> payments = RstBilling::paymentsOfBill(ctx.db, billUuid, true);
            if (payments.empty()) throw RstException(RstError::validationFailed, "no payment to print");
            if (!paymentUuid) {
                chosen = payments.back().uuid; // the latest
            } else {
                // A payment named by the caller must be among those of this bill; a uuid that
                // belongs elsewhere leaves chosen empty and is refused.
                for (const RstPayment &p : payments)
                    if (p.uuid == *paymentUuid) chosen = p.uuid;
                if (!chosen) throw RstException(RstError::validationFailed, "payment not on bill: " + paymentUuid->toStdString());
            }
        }
        const Json result{{"bill_uuid", billUuid.toStdString()},
                          {"payment_uuid", optText(chosen)},
                          {"posted", posted},
                          {"invoice_client_uuid", optText(bill.invoiceClientUuid)}};
        ctx.emitEvent(QStringLiteral("RECEIPT_PRINTED"), QStringLiteral("bill"), billUuid, result, QStringLiteral("POS"),
                      bill.sessionUuid);
        return result;
    };
    // Copied before the call below moves actor away, since the receipt printer needs it after the
    // command is done.
    RstActor printingActor = actor;
    QCoro::Task<RstResult> running =
        command(QStringLiteral("PRINT_RECEIPT"), std::move(actor), std::move(key), std::move(body), "take_payment");
    RstResult result = co_await std::move(running);
    if (!result.replayed && receiptPrinter) {
        std::optional<QString> payment;
        // The body's choice comes back through the result data, as its local variables are gone by
        // now. A null id, as for a posted bill, leaves payment empty.
        if (result.data.contains("payment_uuid") && result.data["payment_uuid"].is_string())
            payment = QString::fromStdString(result.data["payment_uuid"].get<std::string>());
        QCoro::Task<PrintResult> printing = receiptPrinter(billUuid, payment, printingActor);
        const PrintResult printed = co_await std::move(printing);
        result.data["print"] = rstPrintOutcomeJson(printed);
    }
    co_return result;
}

// Asks for the order's status to be worked out again and replies with the status that came out,
// rather than assuming a particular one.
QCoro::Task<RstResult> RstEngine::completeOrder(RstActor actor, std::optional<QString> key, QString orderUuid) {
    RstCommandBody body = [=](RstCommandContext &ctx) -> Json {
        // The returned row is not used; the call is there to fail early on an unknown order.
        RstServiceRows::orderOrThrow(ctx.db, orderUuid);
        const QString status = RstSteps::refreshOrderStatus(ctx, orderUuid, true);
        return Json{{"order_uuid", orderUuid.toStdString()}, {"status", status.toStdString()}};
    };
    return command(QStringLiteral("COMPLETE_ORDER"), std::move(actor), std::move(key), std::move(body), "create_order");
}

}  // namespace kelu
