// Restore of the open state after a hub failure: the cloud's snapshot of open sessions with
// their tables, orders with items and options, bills and payments with allocations is written
// into the service tables in one transaction on the serial chain. Not a command: no log entry,
// no event, no outbox row, no hook. Only an actor with the device-management right may run it.
#include "restaurant/hub/rst_engine.h"
#include "restaurant/hub/rst_iso_time.h"
#include "restaurant/hub/rst_service_rows.h"

#include "data/db/app_database.h"
#include "data/db/db_connection.h"
#include "data/db/tables/restaurant/hub_log_tables.h"
#include "restaurant/data/rst_config_storage.h"
#include "restaurant/data/rst_json.h"
#include "restaurant/domain/rst_exception.h"

#include "base/json/json_utils.h"

#include <algorithm>

namespace kelu {

using Json = nlohmann::ordered_json;

namespace {

// An absent value stays distinct from a given one here: nullable columns take the result as it is,
// while required columns add their own default through value_or or the overload below.
std::optional<QString> text(const Json &map, const char *key) {
    auto t = J::stringOrNull(jsonField(map, key));
    return t ? std::optional<QString>(QString::fromStdString(*t)) : std::nullopt;
}
// The fallback is read as Latin-1, so keep it plain ASCII like the status names passed in this
// file; other characters in a UTF-8 source would come out garbled.
QString text(const Json &map, const char *key, const char *fallback) {
    return text(map, key).value_or(QString::fromLatin1(fallback));
}
std::optional<std::int64_t> integer(const Json &map, const char *key) { return J::intOrNull(jsonField(map, key)); }
// A missing amount becomes 0 unless the caller names another fallback, as restoreItem does with 1
// for qty. Where a missing amount has to remain NULL, as with received_amount in restorePayment,
// the code calls J::doubleOrNull directly instead.
double number(const Json &map, const char *key, double fallback = 0) {
    return J::doubleOrNull(jsonField(map, key)).value_or(fallback);
}
std::optional<QDateTime> time(const Json &map, const char *key) { return J::dateOrNull(jsonField(map, key)); }

// Decides whether this hub still has work that a snapshot must not be mixed with. A session counts
// in any of the four listed states. An order counts only when it has no session, since one with a
// session is judged by that session's state. A takeaway order that is COMPLETED therefore does not
// block a restore, but one in any state other than COMPLETED or CANCELLED does.
bool activeWork(DbConnection &c) {
    const auto &s = RstSessionsTable::instance();
    if (s.count(c, s.status.isIn({QStringLiteral("OPEN"), QStringLiteral("ORDERING"), QStringLiteral("WAITING_PAYMENT"),
                                  QStringLiteral("CHECKOUT")})) > 0)
        return true;
    // Counter, takeaway and delivery orders still in progress are open work too.
    const auto &o = RstOrdersTable::instance();
    return o.count(c, o.sessionUuid.isNull() &&
                          !o.status.isIn({QStringLiteral("CANCELLED"), QStringLiteral("COMPLETED")})) > 0;
}

// The counter is raised to the snapshot's highest number + 1, never lowered.
void raiseCounter(DbConnection &c, const QString &key, std::int64_t highest) {
    // With no positive number in the snapshot the counter is left as it is, and no row is created
    // for it.
    if (highest <= 0) return;
    const auto &t = RstCountersTable::instance();
    auto row = t.selectOne(c, t.key.eq(key));
    // A missing row counts as next value 1. With 5 stored and 12 as the highest restored number,
    // the result is max(5, 13) = 13; with 20 stored it stays 20; with no row and a highest of 3 it
    // becomes 4.
    const std::int64_t next = std::max(row ? row->nextValue : 1, highest + 1);
    t.upsert(c, RstCountersCompanion::insert(key, {.nextValue = next}));
}

// Writes one session row and the links to its tables. The upsert is keyed by the snapshot's uuid,
// so orders and bills that name this session still find it. Fields missing from the snapshot get
// the defaults given here.
void restoreSession(DbConnection &c, const Json &s, const QString &uuid, const QDateTime &now) {
    RstSessionsCompanion row = RstSessionsCompanion::insert(uuid, time(s, "opened_at").value_or(now));
    row.displayNo = integer(s, "display_no").value_or(0);
    // The version continues from the snapshot, because updateSession compares it with the version
    // a client expects. The default 1 is also the version of a newly opened session.
    row.version = integer(s, "version").value_or(1);
    row.status = text(s, "status", "OPEN");
    row.guestCount = integer(s, "guest_count").value_or(1);
    // emplace sets the column even when the snapshot has no value, so NULL is written explicitly
    // rather than the column being left out of the write. The same holds for the other emplace
    // calls in these restore functions.
    row.waiterId.emplace(integer(s, "waiter_id"));
    row.openedBy.emplace(integer(s, "opened_by"));
    row.openedDevice.emplace(text(s, "opened_device"));
    row.reservationUuid.emplace(text(s, "reservation_uuid"));
    row.tableGroupUuid.emplace(text(s, "table_group_uuid"));
    RstSessionsTable::instance().upsert(c, row);
    for (const Json &link : J::mapList(jsonField(s, "tables"))) {
        const auto tableId = integer(link, "table_id");
        // A link without a table id has nothing to point at and is skipped; the session itself is
        // kept.
        if (!tableId) continue;
        // A link that comes without its own uuid gets a new one, and one without a start time
        // begins at the moment of the restore.
        RstSessionTablesCompanion l = RstSessionTablesCompanion::insert(
            text(link, "uuid").value_or(RstCommandContext::newUuid()), uuid, *tableId, time(link, "from_at").value_or(now));
        l.tableGroupUuid.emplace(text(link, "table_group_uuid"));
        l.toAt.emplace(time(link, "to_at"));
        l.reason = text(link, "reason", "OPEN");
        RstSessionTablesTable::instance().upsert(c, l);
    }
}

// Writes one order item and then its options. The item has no creation time of its own in what is
// read here: createdAt is that of the order, passed down by restoreOrder.
void restoreItem(DbConnection &c, const Json &i, const QString &uuid, const QString &orderUuid, const QDateTime &createdAt) {
    RstOrderItemsCompanion row =
        RstOrderItemsCompanion::insert(uuid, orderUuid, text(i, "product_id", ""), createdAt);
    row.name = text(i, "name", "");
    row.nameEn.emplace(text(i, "name_en"));
    row.nameHe.emplace(text(i, "name_he"));
    row.note.emplace(text(i, "note"));
    row.cancelReason.emplace(text(i, "cancel_reason"));
    row.unitPrice = number(i, "unit_price");
    row.optionsTotal = number(i, "options_total");
    row.discountValue = number(i, "discount_value");
    row.taxRate = number(i, "tax_rate");
    row.paidAmount = number(i, "paid_amount");
    row.qty = number(i, "qty", 1);
    row.discountType = text(i, "discount_type", "NONE");
    // A missing flag means the price already includes tax, so the default true is given
    // explicitly.
    row.taxInclusive = J::boolean(jsonField(i, "tax_inclusive"), true);
    row.takeaway = J::boolean(jsonField(i, "takeaway"));
    row.seatNo.emplace(integer(i, "seat_no"));
    row.stationId.emplace(integer(i, "station_id"));
    row.cancelledBy.emplace(integer(i, "cancelled_by"));
    row.kitchenStatus = text(i, "kitchen_status", "NONE");
    row.sentAt.emplace(time(i, "sent_at"));
    row.readyAt.emplace(time(i, "ready_at"));
    row.cancelledAt.emplace(time(i, "cancelled_at"));
    row.version = integer(i, "version").value_or(1);
    RstOrderItemsTable::instance().upsert(c, row);
    // A restore run again replaces the item's options instead of doubling them.
    const auto &options = RstOrderItemOptionsTable::instance();
    // The options inserted below get new uuids on each run, so an upsert could not match the
    // earlier rows. They have to be removed by item before the loop.
    options.deleteWhere(c, options.itemUuid.eq(uuid));
    for (const Json &o : J::mapList(jsonField(i, "options"))) {
        const auto groupId = integer(o, "group_id");
        const auto valueId = integer(o, "value_id");
        // An option is identified by its group and its value together; if either id is missing,
        // that option is left out and the rest of the item stays.
        if (!groupId || !valueId) continue;
        RstOrderItemOptionsCompanion opt =
            RstOrderItemOptionsCompanion::insert(RstCommandContext::newUuid(), uuid, *groupId, *valueId);
        opt.groupName = text(o, "group_name", "");
        opt.valueLabel = text(o, "value_label", "");
        opt.groupNameEn.emplace(text(o, "group_name_en"));
        opt.groupNameHe.emplace(text(o, "group_name_he"));
        opt.valueLabelEn.emplace(text(o, "value_label_en"));
        opt.valueLabelHe.emplace(text(o, "value_label_he"));
        opt.priceDelta = number(o, "price_delta");
        options.insert(c, opt);
    }
}

// Writes one order and then its items. Without created_at the restore time stands in, and the same
// value goes on to the items, so an order and its items agree on their time.
void restoreOrder(DbConnection &c, const Json &o, const QString &uuid, const QDateTime &now) {
    const QDateTime createdAt = time(o, "created_at").value_or(now);
    RstOrdersCompanion row = RstOrdersCompanion::insert(uuid, createdAt);
    row.displayNumber = integer(o, "display_number").value_or(0);
    row.version = integer(o, "version").value_or(1);
    row.sessionUuid.emplace(text(o, "session_uuid"));
    row.originSessionUuid.emplace(text(o, "origin_session_uuid"));
    row.qrRequestUuid.emplace(text(o, "qr_request_uuid"));
    row.deviceUuid.emplace(text(o, "device_uuid"));
    row.customerName.emplace(text(o, "customer_name"));
    row.customerMobile.emplace(text(o, "customer_mobile"));
    row.note.emplace(text(o, "note"));
    row.orderType = text(o, "order_type", "DINE_IN");
    row.status = text(o, "status", "");
    row.source = text(o, "source", "POS");
    row.waiterId.emplace(integer(o, "waiter_id"));
    row.createdBy.emplace(integer(o, "created_by"));
    row.sentAt.emplace(time(o, "sent_at"));
    RstOrdersTable::instance().upsert(c, row);
    // An item without a uuid is left out together with its options, by the same rule
    // restoreOpenState applies to the top-level entries.
    for (const Json &i : J::mapList(jsonField(o, "items")))
        if (auto itemUuid = text(i, "uuid")) restoreItem(c, i, *itemUuid, uuid, createdAt);
}

// Writes one bill with the totals the snapshot carries. Nothing is recalculated from the items, so
// subtotal, tax and paid amounts stay as the cloud recorded them. The time given to the row is
// that of the restore.
void restoreBill(DbConnection &c, const Json &b, const QString &uuid, const QDateTime &now) {
    RstBillsCompanion row = RstBillsCompanion::insert(uuid, now);
    row.version = integer(b, "version").value_or(1);
    row.sessionUuid.emplace(text(b, "session_uuid"));
    row.orderUuid.emplace(text(b, "order_uuid"));
    row.status = text(b, "status", "UNPOSTED");
    row.discountType = text(b, "discount_type", "NONE");
    row.serviceChargeMode = text(b, "service_charge_mode", "NONE");
    row.discountValue = number(b, "discount_value");
    row.serviceChargeValue = number(b, "service_charge_value");
    row.subtotal = number(b, "subtotal");
    row.discountTotal = number(b, "discount_total");
    row.serviceChargeAmount = number(b, "service_charge_amount");
    row.taxAmount = number(b, "tax_amount");
    row.grandTotal = number(b, "grand_total");
    row.paidTotal = number(b, "paid_total");
    row.tipTotal = number(b, "tip_total");
    row.serviceChargeTaxable = J::boolean(jsonField(b, "service_charge_taxable"), true);
    RstBillsTable::instance().upsert(c, row);
}

// Writes one payment and replaces its allocations. The value built from "restored:" and the
// payment's uuid is the same on each run and differs between payments: payment p1 gets
// "restored:p1".
void restorePayment(DbConnection &c, const Json &p, const QString &uuid, const QDateTime &now) {
    RstPaymentsCompanion row = RstPaymentsCompanion::insert(uuid, text(p, "bill_uuid", ""),
                                                            QStringLiteral("restored:") + uuid,
                                                            time(p, "created_at").value_or(now));
    row.partUuid.emplace(text(p, "part_uuid"));
    row.referenceNo.emplace(text(p, "reference_no"));
    row.deviceUuid.emplace(text(p, "device_uuid"));
    row.method = text(p, "method", "cash");
    row.amount = number(p, "amount");
    row.tipAmount = number(p, "tip_amount");
    // Kept NULL when missing, so that an unrecorded amount is not mistaken for a received amount
    // of 0.
    row.receivedAmount.emplace(J::doubleOrNull(jsonField(p, "received_amount")));
    row.status = text(p, "status", "CONFIRMED");
    row.receivedBy.emplace(integer(p, "received_by"));
    RstPaymentsTable::instance().upsert(c, row);
    const auto &allocations = RstPaymentAllocationsTable::instance();
    // Allocations are given new uuids below, so the earlier ones are deleted first; otherwise a
    // second run would count the same money twice against the items.
    allocations.deleteWhere(c, allocations.paymentUuid.eq(uuid));
    for (const Json &a : J::mapList(jsonField(p, "allocations"))) {
        RstPaymentAllocationsCompanion alloc =
            RstPaymentAllocationsCompanion::insert(RstCommandContext::newUuid(), uuid, text(a, "item_uuid", ""));
        alloc.amount = number(a, "amount");
        allocations.insert(c, alloc);
    }
}

} // namespace

// Runs the same check that guards restoreOpenState. It takes no turn on the serial chain, so the
// answer can be outdated by the time the caller acts on it; the restore therefore checks again
// inside its transaction.
QCoro::Task<bool> RstEngine::hasActiveWork() {
    co_return co_await _db.run([](DbConnection &c) { return activeWork(c); });
}

// Waits for its turn, checks the right, then writes the whole snapshot in a single database job.
// The turn is a local of the coroutine and is held until the job has finished, so other work
// queued on the chain does not run in between.
QCoro::Task<RstEngine::Json> RstEngine::restoreOpenState(RstActor actor, Json snapshot) {
    RstSerialQueue::Turn turn = co_await _serial.turn();
    require(actor, "manage_devices");
    // Taken after the wait for the turn, so that the default times and the business day below
    // belong to the moment of the restore and not to that of the request.
    const QDateTime now = _now().toUTC();
    auto job = [now, data = J::map(snapshot)](DbConnection &c) {
        return c.transaction([&] {
            // Checked inside the transaction and before the first write, so a refusal changes
            // nothing. A second restore is also refused while sessions from the first are still
            // open.
            if (activeWork(c)) throw RstException(RstError::invalidTransition, "device already has active sessions");
            const RstSettingsModel settings = RstSettingsModel::fromMap(RstConfigStorage::allSettings(c));
            const Json sessions = J::mapList(jsonField(data, "sessions"));
            const Json orders = J::mapList(jsonField(data, "orders"));
            const Json bills = J::mapList(jsonField(data, "bills"));
            const Json payments = J::mapList(jsonField(data, "payments"));
            // Entries without a uuid would all land on one empty key: they are left out with
            // everything under them.
            std::int64_t highestSession = 0, highestOrder = 0;
            // The lists are written parents first: orders name sessions, bills name a session or
            // an order, payments name bills, and their allocations name items.
            for (const Json &s : sessions)
                if (auto uuid = text(s, "uuid")) {
                    restoreSession(c, s, *uuid, now);
                    // A missing number counts as 0 and does not move the maximum: numbers 7, none
                    // and 12 give 12.
                    highestSession = std::max(highestSession, integer(s, "display_no").value_or(0));
                }
            for (const Json &o : orders)
                if (auto uuid = text(o, "uuid")) {
                    restoreOrder(c, o, *uuid, now);
                    highestOrder = std::max(highestOrder, integer(o, "display_number").value_or(0));
                }
            for (const Json &b : bills)
                if (auto uuid = text(b, "uuid")) restoreBill(c, b, *uuid, now);
            for (const Json &p : payments)
                if (auto uuid = text(p, "uuid")) restorePayment(c, p, *uuid, now);
            // Both counters are raised for the business day of the restore, whatever day the
            // entries were opened on. The session key has the same form as the one openSession
            // draws from, so new sessions do not repeat a restored number.
            const QString day = QString::fromStdString(settings.businessDay(rstInstant(now)));
            raiseCounter(c, QStringLiteral("session_no:") + day, highestSession);
            raiseCounter(c, QStringLiteral("order_no:") + day, highestOrder);
            return Json{{"sessions", sessions.size()}, {"orders", orders.size()}, {"bills", bills.size()},
                        {"payments", payments.size()}};
        });
    };
    co_return co_await _db.run(std::move(job));
}

}  // namespace kelu
