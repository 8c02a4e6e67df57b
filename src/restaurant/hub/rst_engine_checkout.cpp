// Checkout completion: a paid bill (or a credit sale for a known customer) becomes one local sale
// invoice with a receipt per payment, inside the command's transaction; the bill is POSTED, its
// orders completed or sent, its session closed and its tables freed. And the start-up repair of
// work an interrupted run left in a transient status.
#include "restaurant/hub/rst_engine.h"
#include "restaurant/hub/rst_bill_steps.h"
#include "restaurant/hub/rst_command_steps.h"

#include "base/json/json_utils.h"
#include "core/logging/app_logger.h"
#include "data/db/app_database.h"
#include "data/db/db_connection.h"
#include "data/db/tables/restaurant/hub_log_tables.h"
#include "data/repositories/sale_storage.h"
#include "data/services/sequence_service.h"
#include "restaurant/domain/rst_exception.h"
#include "restaurant/domain/rst_state_machines.h"
#include "restaurant/hub/rst_hub_tables.h"

#include <cmath>

namespace kelu {

using Json = nlohmann::ordered_json;

namespace {

// Exact, case-sensitive match against the list; an empty list gives false.
bool oneOf(const QString &v, std::initializer_list<const char *> list) {
    for (const char *s : list)
        if (v == QLatin1String(s)) return true;
    return false;
}

// The sale lines of the bill's live items, with each line's discount from the totals.
Json saleLines(DbConnection &c, const std::vector<RstOrderItem> &live, const BillTotals &totals) {
    // The uuids are gathered first so that the options of the lines are read with one call instead
    // of one per item.
    std::vector<QString> uuids;
    for (const RstOrderItem &i : live) uuids.push_back(i.uuid);
    const std::vector<RstOrderItemOption> options = RstServiceRows::optionsOfItems(c, uuids);
    Json lines = Json::array();
    for (const RstOrderItem &i : live) {
        double discount = 0;
        // Matched by uuid and not by position: the totals are computed from the bill's full item
        // list, while live leaves out the cancelled ones. A line without a match keeps a discount
        // of 0.
        for (const BillLineTotal &l : totals.lines)
            if (l.uuid == i.uuid.toStdString()) {
                discount = l.discount;
                break;
            }
        Json chosen = Json::array();
        for (const RstOrderItemOption &o : options)
            if (o.itemUuid == i.uuid)
                chosen.push_back({{"group_id", o.groupId},
                                  {"group_name", o.groupName.toStdString()},
                                  {"value_id", o.valueId},
                                  {"label", o.valueLabel.toStdString()},
                                  {"price_delta", o.priceDelta}});
        // The price includes the options and is rounded to four decimals: 3.33333 becomes 33333.3,
        // then 33333, then 3.3333. It is the price before discount, which travels separately in
        // discount_v.
        Json line{{"product_id", i.productId.toStdString()},
                  {"qty", i.qty},
                  {"price", std::round((i.unitPrice + i.optionsTotal) * 10000.0) / 10000.0},
                  {"unit_price", i.unitPrice},
                  {"options_total", i.optionsTotal},
                  {"discount_v", discount},
                  {"line_uuid", i.uuid.toStdString()}};
        if (i.note && !i.note->isEmpty()) line["notes"] = i.note->toStdString();
        line["options"] = chosen;
        line["name"] = i.name.toStdString();
        lines.push_back(std::move(line));
    }
    return lines;
}

// One reply shape for a fresh posting and for a repeated one; already_posted tells them apart.
// Missing invoice fields become null, not empty strings.
Json posted(const RstBill &bill, bool already) {
    return Json{{"bill", RstServiceRows::billJson(bill)},
                {"invoice_client_uuid", bill.invoiceClientUuid ? Json(bill.invoiceClientUuid->toStdString()) : Json()},
                {"invoice_number", bill.invoiceNumber ? Json(bill.invoiceNumber->toStdString()) : Json()},
                {"already_posted", already}};
}

// The closed session's reservation, if one was seated into it, is completed.
void completeReservationOf(RstCommandContext &ctx, const QString &sessionUuid) {
    const auto &t = RstReservationsTable::instance();
    auto row = t.selectOne(ctx.db, t.sessionUuid.eq(sessionUuid) && t.status.eq(QStringLiteral("SEATED")));
    // Most paths need no reservation: a session without a seated one is left as it is.
    if (!row) return;
    RstReservationsCompanion change;
    change.status = QStringLiteral("COMPLETED");
    change.version = row->version + 1;
    t.update(ctx.db, change, t.uuid.eq(row->uuid));
    RstSteps::reservationChanged(ctx, row->uuid, QStringLiteral("RESERVATION_UPDATED"));
}

} // namespace

// Goes from checks, to invoice and receipts, to the posted bill, then to orders, session and
// tables, and last to the outbox and events. The order matters: later steps use ids and statuses
// written by earlier ones, and the events go out once the rows they describe are final.
QCoro::Task<RstResult> RstEngine::completeCheckout(RstActor actor, std::optional<QString> key, QString billUuid,
                                                   std::optional<QString> customerMobile,
                                                   std::optional<QString> customerName, bool onCredit) {
    RstCommandBody body = [=](RstCommandContext &ctx) -> Json {
        RstBill bill = RstBilling::billOrThrow(ctx.db, billUuid);
        // Completing a posted bill again returns the existing invoice, so a second call creates no
        // second sale.
        if (bill.status == QLatin1String("POSTED")) return posted(bill, true);
        // This also refuses a bill in POSTING, which recoverOnStartup has to settle first.
        if (bill.status != QLatin1String("UNPOSTED")) throw RstException(RstError::invalidTransition, bill.status.toStdString());
        std::vector<RstOrderItem> items = RstServiceRows::itemsOfBill(ctx.db, bill);
        // Cancelled items are left off the invoice, but the full list is kept for the totals
        // calculation below.
        std::vector<RstOrderItem> live;
        for (const RstOrderItem &i : items)
            if (i.kitchenStatus != QLatin1String("CANCELLED")) live.push_back(i);
        if (live.empty()) throw RstException(RstError::validationFailed, "bill has no items");
        const std::vector<RstPayment> payments = RstBilling::paymentsOfBill(ctx.db, billUuid, true);
        // Without payments the totals may still be refreshed. Once money has been taken, the
        // stored total stands, because it is the one the payments are compared with.
        if (payments.empty()) bill = RstSteps::recalcBill(ctx, billUuid);
        // Supplies the subtotal and the line discounts for the invoice; grand total and tax are
        // taken from the bill row.
        const BillTotals totals = calculateBill(RstBilling::billInput(ctx.db, bill, items, ctx.pricing));
        const double grand = bill.grandTotal;
        double paid = 0;
        for (const RstPayment &p : payments) paid += p.amount;
        // Asking for credit is not enough; something must really be owed. With a total of 50.00, a
        // payment of 30.00 makes it a credit sale, while 50.00 paid goes through as an ordinary
        // one.
        const bool credit = onCredit && cents(paid) < grand - 0.005;
        if (credit) {
            // A debt must belong to a known customer, and it needs a permission beyond the
            // take_payment that command() is given. Both are checked here because only now is it
            // clear that credit is involved.
            if (!bill.partyId) throw RstException(RstError::customerRequired);
            require(ctx.actor, "credit_sale");
        } else if (std::fabs(cents(paid) - grand) > 0.005) {
            // Reached when paid and due differ by more than half a cent in either direction.
            // Paying 30.00 of 50.00 reports 20.00 remaining; paying 52.00 is refused too, with
            // -2.00 remaining.
            throw RstException(RstError::billNotFullyPaid, "paid " + shortestDoubleText(paid) + " of " + shortestDoubleText(grand),
                               {{"remaining", cents(grand - paid)}});
        }
        // Taken after the possible recalculation above. The step to POSTING leaves the version
        // alone, so the whole posting counts as one change, version + 1, in the final update.
        const std::int64_t version = bill.version;
        RstBillsCompanion posting;
        posting.status = QString::fromStdString(RstStateMachines::billTransition(bill.status.toStdString(), "BEGIN_POSTING"));
        billsT().update(ctx.db, posting, billsT().uuid.eq(billUuid));

        // Derived from the bill's uuid and not random, so one bill maps to one invoice id.
        const QString invoiceUuid = QString::fromLatin1(kRestaurantDocumentPrefix) + billUuid;
        const QString device = ctx.actor.deviceUuid ? QString::fromStdString(*ctx.actor.deviceUuid) : QString();
        const QString invoiceNumber = SequenceService::nextManualNumber(ctx.db, QStringLiteral("sales"), device);
        std::vector<SaleReceiptsCompanion> receipts;
        std::vector<QString> receiptUuids; // beside each payment, in payment order
        double paidCash = 0;
        double paidCard = 0;
        for (const RstPayment &p : payments) {
            // The uuid is stored in receiptUuids before the receipt is moved into its own list;
            // the linking loop later relies on both following payment order.
            receiptUuids.push_back(RstCommandContext::newUuid());
            SaleReceiptsCompanion r = SaleReceiptsCompanion::insert(receiptUuids.back(), ctx.now);
            r.manualNumber = SequenceService::nextManualNumber(ctx.db, QStringLiteral("receipts"), device);
            r.invoiceClientUuid.emplace(invoiceUuid);
            r.paymentMethod = p.method;
            r.amount = p.amount;
            r.isOffline = true;
            receipts.push_back(std::move(r));
            // Cash counts what was handed over when that is known: 50.00 given for 47.50 adds
            // 50.00 here, while the receipt keeps 47.50. Card adds the amount itself. Other
            // methods get a receipt but enter neither sum.
            if (p.method == QLatin1String("cash")) paidCash += p.receivedAmount.value_or(p.amount);
            else if (p.method == QLatin1String("card")) paidCard += p.amount;
        }
        SaleInvoicesCompanion invoice = SaleInvoicesCompanion::insert(invoiceUuid, ctx.now);
        invoice.manualNumber = invoiceNumber;
        invoice.systemNumber.emplace(std::nullopt);
        invoice.systemId.emplace(std::nullopt);
        // A name given at checkout wins over the one stored on the bill, which serves as fallback.
        std::optional<QString> name = RstBilling::clean(customerName);
        if (!name) name = bill.customerName;
        invoice.customerName.emplace(name);
        invoice.customerMobile.emplace(RstBilling::clean(customerMobile));
        invoice.customerId.emplace(bill.partyId);
        std::optional<QString> paymentStatus;
        // Set for a known customer only, otherwise null. On a credit sale of 50.00, 30.00 paid
        // gives "partial" and nothing paid gives "credit"; 50.00 paid gives "paid".
        if (bill.partyId)
            paymentStatus = paid > 0.005 ? (credit ? QStringLiteral("partial") : QStringLiteral("paid")) : QStringLiteral("credit");
        invoice.paymentStatus.emplace(paymentStatus);
        // The discounts at invoice level stay zero because each line in itemsJson carries its own.
        invoice.discountP = 0.0;
        invoice.discountV = 0.0;
        invoice.subtotal = totals.subtotal;
        invoice.taxAmount.emplace(bill.taxAmount);
        invoice.grandTotal = grand;
        // Holds cash only; card money goes to paidCard, so the two fields must be added to see
        // both.
        invoice.paidAmount.emplace(paidCash);
        invoice.paidCard = cents(paidCard);
        invoice.cashierId.emplace(ctx.actor.userId);
        invoice.notes.emplace(std::nullopt);
        invoice.itemsJson = QString::fromStdString(saleLines(ctx.db, live, totals).dump());
        SaleStorage::saveSale(ctx.db, invoice, receipts);
        // Payment i belongs to receipt i, so payments must not be reordered or filtered after the
        // receipts are built.
        for (std::size_t i = 0; i < payments.size(); ++i) {
            RstPaymentsCompanion link;
            link.receiptClientUuid.emplace(receiptUuids[i]);
            paymentsT().update(ctx.db, link, paymentsT().uuid.eq(payments[i].uuid));
        }
        RstBillsCompanion done;
        // The current status is given as a literal because the local bill still holds the one from
        // before posting.
        done.status = QString::fromStdString(RstStateMachines::billTransition("POSTING", "POSTED"));
        done.invoiceClientUuid.emplace(invoiceUuid);
        done.invoiceNumber.emplace(invoiceNumber);
        done.postedAt.emplace(ctx.now);
        done.version = version + 1;
        billsT().update(ctx.db, done, billsT().uuid.eq(billUuid));

        // A session's bill covers the session's orders, a bill without a session its single order.
        // With neither, the list stays empty and the loop does nothing.
        std::vector<RstOrder> orders;
        if (bill.sessionUuid) orders = RstServiceRows::ordersOfSession(ctx.db, *bill.sessionUuid);
        else if (bill.orderUuid) orders.push_back(RstServiceRows::orderOrThrow(ctx.db, *bill.orderUuid));
        for (const RstOrder &listed : orders) {
            // Read again so that the decision rests on the order's present row and not on the list
            // fetched before the loop began changing orders.
            const RstOrder order = RstServiceRows::orderOrThrow(ctx.db, listed.uuid);
            if (order.status == QLatin1String("CANCELLED")) continue;
            // Three cases without a session: an unsent order is sent to the kitchen now, one that
            // is sent, preparing or ready is left alone so the kitchen can finish it, and another
            // status is refreshed. Orders of a session are refreshed in each case, as the table is
            // about to close.
            if (!bill.sessionUuid && !order.sentAt) RstSteps::sendOrder(ctx, order.uuid); // paid before it was cooked
            else if (bill.sessionUuid || !oneOf(order.status, {"SENT_TO_KITCHEN", "PREPARING", "PARTIALLY_READY", "READY"}))
                RstSteps::refreshOrderStatus(ctx, order.uuid, true);
        }

        Json tableIds = Json::array();
        if (bill.sessionUuid) {
            const RstSession session = RstServiceRows::sessionOrThrow(ctx.db, *bill.sessionUuid);
            // CLOSE is applied from CHECKOUT, so a session paid without entering checkout is first
            // taken through it.
            if (session.status != QLatin1String("CHECKOUT"))
                RstSteps::setSessionStatus(ctx, session, QString::fromStdString(RstStateMachines::sessionTransition(
                                                             session.status.toStdString(), "START_CHECKOUT")));
            // Loaded again because the step above may have changed the row; closing with the
            // earlier copy would use an outdated status and version.
            const RstSession current = RstServiceRows::sessionOrThrow(ctx.db, *bill.sessionUuid);
            RstSessionsCompanion close;
            close.status =
                QString::fromStdString(RstStateMachines::sessionTransition(current.status.toStdString(), "CLOSE"));
            close.closedAt.emplace(ctx.now);
            close.version = current.version + 1;
            sessionsT().update(ctx.db, close, sessionsT().uuid.eq(current.uuid));
            // Collected before the tables are released, since the SESSION_CLOSED event below must
            // name the tables that belonged to the session.
            for (std::int64_t id : RstServiceRows::tableIdsOf(ctx.db, current.uuid)) tableIds.push_back(id);
            // The last argument tells whether the settings want the tables to go to cleaning after
            // a close.
            RstSteps::releaseTables(ctx, current.uuid, ctx.now, ctx.settings().tableAfterClose == "CLEANING");
            ctx.queueEntity(QStringLiteral("session"), current.uuid, current.version + 1);
        }
        // The final row, with invoice number and POSTED status; it gives the version for the queue
        // and the bill for the reply.
        const RstBill stored = RstBilling::billOrThrow(ctx.db, billUuid);
        ctx.queueEntity(QStringLiteral("bill"), billUuid, stored.version);
        const auto &outbox = RstOutboxTable::instance();
        // The key is built from the invoice uuid, which in turn comes from the bill, so it is the
        // same whenever it is derived for this bill. The payload holds just the two ids, not a
        // copy of the invoice.
        RstOutboxCompanion row = RstOutboxCompanion::insert(QStringLiteral("INVOICE"), QStringLiteral("inv:") + invoiceUuid, ctx.now);
        row.entityType.emplace(QStringLiteral("bill"));
        row.entityUuid.emplace(billUuid);
        row.payloadJson = QString::fromStdString(
            Json{{"invoice_client_uuid", invoiceUuid.toStdString()}, {"bill_uuid", billUuid.toStdString()}}.dump());
        outbox.insert(ctx.db, row);
        ctx.emitEvent(QStringLiteral("PAYMENT_COMPLETED"), QStringLiteral("bill"), billUuid,
                      Json{{"bill_uuid", billUuid.toStdString()}}, QStringLiteral("ALL"), bill.sessionUuid);
        ctx.emitEvent(QStringLiteral("INVOICE_POSTED"), QStringLiteral("bill"), billUuid,
                      Json{{"bill_uuid", billUuid.toStdString()}, {"invoice_number", invoiceNumber.toStdString()}},
                      QStringLiteral("ALL"), bill.sessionUuid);
        if (bill.sessionUuid) {
            ctx.emitEvent(QStringLiteral("SESSION_CLOSED"), QStringLiteral("session"), *bill.sessionUuid,
                          Json{{"session_uuid", bill.sessionUuid->toStdString()}, {"table_ids", tableIds}},
                          QStringLiteral("ALL"), bill.sessionUuid);
            // Comes last, once the session is closed; a bill without a session skips this block.
            completeReservationOf(ctx, *bill.sessionUuid);
        }
        return posted(stored, false);
    };
    return command(QStringLiteral("COMPLETE_CHECKOUT"), std::move(actor), std::move(key), std::move(body), "take_payment");
}

// Must run before new work begins: it takes each row in POSTING, PRINTING or SENDING for a
// leftover, and would reset work that is still running.
QCoro::Task<void> RstEngine::recoverOnStartup() {
    using Recovered = std::vector<std::pair<QString, bool>>;
    auto job = [](DbConnection &c) {
        // One transaction covers the three repairs, so a failure part way leaves none of them half
        // done.
        return c.transaction([&] {
            Recovered recovered;
            for (const RstBill &bill : billsT().select(c, billsT().status.eq(QStringLiteral("POSTING")))) {
                // The sale counts as made only if the bill names an invoice and that invoice is
                // really stored. Otherwise the bill goes back to UNPOSTED, from where
                // completeCheckout can be called again.
                const bool done = bill.invoiceClientUuid && SaleStorage::invoiceByUuid(c, *bill.invoiceClientUuid);
                RstBillsCompanion change;
                change.status = done ? QStringLiteral("POSTED") : QStringLiteral("UNPOSTED");
                change.version = bill.version + 1;
                billsT().update(c, change, billsT().uuid.eq(bill.uuid));
                recovered.emplace_back(bill.uuid, done);
            }
            const auto &jobs = RstPrintJobsTable::instance();
            RstPrintJobsCompanion pending;
            pending.status = QStringLiteral("PENDING");
            // Interrupted print jobs return to PENDING in one update; unlike bills, they are
            // neither inspected one by one nor reported in the log.
            jobs.update(c, pending, jobs.status.eq(QStringLiteral("PRINTING")));
            const auto &outbox = RstOutboxTable::instance();
            RstOutboxCompanion unsent;
            unsent.status = QStringLiteral("PENDING");
            // The same reset for outbox rows caught while sending, so they are waiting to be sent
            // again.
            outbox.update(c, unsent, outbox.status.eq(QStringLiteral("SENDING")));
            return recovered;
        });
    };
    QCoro::Task<Recovered> running = _db.run(std::move(job));
    const Recovered recovered = co_await std::move(running);
    // Logged after the database job has returned, so the log reports repairs that were carried
    // out; "posted" tells whether the bill was finished or reopened.
    for (const auto &[uuid, done] : recovered) {
        LogDetails details;
        details.data = Json{{"posted", done}};
        details.entityId = Json(uuid.toStdString());
        _logger->warn(LogCategory::posting, "recovered bill stuck in POSTING", std::move(details));
    }
}

}  // namespace kelu
