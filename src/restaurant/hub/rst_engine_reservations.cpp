// Reservations and delivery orders on the engine: booking, changing and seating reservations,
// the cloud's reservation list, the day list; a delivery order's details, status and driver, and
// the list of open deliveries.
#include "restaurant/hub/rst_engine.h"
#include "restaurant/hub/rst_bill_steps.h"
#include "restaurant/hub/rst_command_steps.h"

#include "base/json/json_utils.h"
#include "data/db/app_database.h"
#include "data/db/db_connection.h"
#include "restaurant/data/rst_json.h"
#include "restaurant/domain/rst_exception.h"
#include "restaurant/domain/rst_state_machines.h"
#include "restaurant/hub/rst_hub_tables.h"
#include "restaurant/hub/rst_optional_json.h"

#include <cmath>
#include <map>

namespace kelu {

using Json = nlohmann::ordered_json;

namespace {

// The delivery row of the order; a delivery order without one gets it now, at NEW.
RstDeliveryOrder deliveryOrThrow(DbConnection &c, const QString &orderUuid) {
    if (auto row = deliveriesT().selectOne(c, deliveriesT().orderUuid.eq(orderUuid))) return std::move(*row);
    // An unknown order throws here, before the test of its type.
    const RstOrder order = RstServiceRows::orderOrThrow(c, orderUuid);
    // An order of another type has no delivery to show or change, so it is reported as not found
    // and gets no row.
    if (order.orderType != QLatin1String("DELIVERY")) throw RstException(RstError::notFound, "delivery " + orderUuid.toStdString());
    // This lookup can write, so it belongs in a command body. The list of open deliveries reads
    // the table directly instead.
    deliveriesT().insert(c, RstDeliveryOrdersCompanion::insert(orderUuid), db::InsertMode::InsertOrIgnore);
    // Read again after the insert, so the caller gets the columns with the values the table gave
    // them.
    return *deliveriesT().selectOne(c, deliveriesT().orderUuid.eq(orderUuid));
}

// The one shape used for command results, events and the list of open deliveries. Optional columns
// appear as null, so the keys are present even when nothing is set.
Json deliveryJson(const RstDeliveryOrder &d) {
    return Json{{"order_uuid", d.orderUuid.toStdString()},
                {"customer_id", optInt(d.customerId)},
                {"address", optText(d.address)},
                {"zone_id", optInt(d.zoneId)},
                {"delivery_fee", d.deliveryFee},
                {"driver_id", optInt(d.driverId)},
                {"expected_at", rstIso(d.expectedAt)},
                {"delivery_status", d.deliveryStatus.toStdString()},
                {"note", optText(d.note)}};
}

// The order's version goes up by one with every delivery change, and the cloud hears of it.
Json deliveryChanged(RstCommandContext &ctx, const RstOrder &order) {
    // Read from the table at this point, so callers must write their change first or the result
    // and the event would show the old state.
    const Json map = deliveryJson(deliveryOrThrow(ctx.db, order.uuid));
    RstOrdersCompanion change;
    // Counts up from the order row the caller read at the start of its body: version 4 becomes 5,
    // and 5 is also what is queued for the cloud. The two must stay the same number.
    change.version = order.version + 1;
    ordersT().update(ctx.db, change, ordersT().uuid.eq(order.uuid));
    ctx.queueEntity(QStringLiteral("order"), order.uuid, order.version + 1);
    ctx.emitEvent(QStringLiteral("DELIVERY_STATUS_CHANGED"), QStringLiteral("order"), order.uuid, map);
    return map;
}

// A cloud row's columns, as the cloud sends them.
RstReservationsCompanion cloudRow(const Json &m, const QDateTime &now) {
    // A row without a readable time is booked at the moment the list is applied, as the column
    // needs a value.
    RstReservationsCompanion row = RstReservationsCompanion::insert(
        QString::fromStdString(J::string(jsonField(m, "uuid"))), J::dateOrNull(jsonField(m, "reserved_at")).value_or(now));
    row.customerName = QString::fromStdString(J::string(jsonField(m, "customer_name")));
    row.phone.emplace(qText(jsonField(m, "phone")));
    row.guestCount = J::integer(jsonField(m, "guest_count"), 2);
    row.tableId.emplace(J::intOrNull(jsonField(m, "table_id")));
    row.areaId.emplace(J::intOrNull(jsonField(m, "area_id")));
    row.note.emplace(qText(jsonField(m, "note")));
    // A row without a status waits as PENDING, while a reservation made on the hub starts as
    // CONFIRMED.
    row.status = QString::fromStdString(J::string(jsonField(m, "status"), "PENDING"));
    row.sessionUuid.emplace(qText(jsonField(m, "session_uuid")));
    row.source = QString::fromStdString(J::string(jsonField(m, "source"), "CLOUD"));
    // The default must match the one in applyCloudReservations, which compares versions before the
    // row is written. Otherwise the stored version would differ from the one that was compared.
    row.version = J::integer(jsonField(m, "version"), 1);
    return row;
}

} // namespace

// Input is checked inside the command body, before the insert, so a refused booking leaves no row.
// The permission is passed to the command, not tested here.
QCoro::Task<RstResult> RstEngine::createReservation(RstActor actor, std::optional<QString> key, ReservationInput in,
                                                    std::optional<QString> reservationUuid) {
    RstCommandBody body = [in, reservationUuid](RstCommandContext &ctx) -> Json {
        const std::optional<QString> name = RstBilling::clean(in.customerName);
        if (!name) throw RstException(RstError::validationFailed, "customer_name");
        if (!in.reservedAt) throw RstException(RstError::validationFailed, "reserved_at");
        // The caller may bring its own uuid, for example when it needs to know it beforehand;
        // otherwise a new one is made.
        const QString uuid = reservationUuid.value_or(RstCommandContext::newUuid());
        RstReservationsCompanion row = RstReservationsCompanion::insert(uuid, *in.reservedAt);
        row.customerName = *name;
        row.phone.emplace(in.phone);
        // No count given means 2 guests. A count of 0 or -3 becomes 1, and 5 stays 5.
        row.guestCount = in.guestCount && *in.guestCount > 0 ? *in.guestCount : (in.guestCount ? 1 : 2);
        row.tableId.emplace(in.tableId);
        row.areaId.emplace(in.areaId);
        row.note.emplace(in.note);
        // Entered by someone with the right to manage reservations, so it needs no further
        // confirmation.
        row.status = QStringLiteral("CONFIRMED");
        reservationsT().insert(ctx.db, row);
        return RstSteps::reservationChanged(ctx, uuid, QStringLiteral("RESERVATION_CREATED"));
    };
    return command(QStringLiteral("CREATE_RESERVATION"), std::move(actor), std::move(key), std::move(body),
                   "manage_reservations");
}

// Changes the fields that are given and, if an action is named, moves the status in the same
// command. A field left out keeps its value, so phone, table and note cannot be emptied by
// omitting them.
QCoro::Task<RstResult> RstEngine::updateReservation(RstActor actor, std::optional<QString> key, QString reservationUuid,
                                                    std::optional<QString> action, ReservationInput in,
                                                    std::optional<std::int64_t> expectedVersion) {
    RstCommandBody body = [=](RstCommandContext &ctx) -> Json {
        const RstReservation row = RstServiceRows::reservationOrThrow(ctx.db, reservationUuid);
        // Compared before anything is worked out, so a change based on an outdated copy is stopped
        // before it can overwrite a newer one.
        RstCommandContext::checkVersion(row.version, expectedVersion);
        // The action goes through the state machine, which gives the new status or throws if the
        // move is not allowed from the present one. Without an action the status is written back
        // unchanged.
        const QString status = action ? QString::fromStdString(RstStateMachines::reservationTransition(
                                            row.status.toStdString(), action->toStdString()))
                                      : row.status;
        RstReservationsCompanion change;
        if (in.customerName) change.customerName = in.customerName->trimmed();
        if (in.phone) change.phone.emplace(in.phone);
        if (in.reservedAt) change.reservedAt = *in.reservedAt;
        if (in.guestCount) change.guestCount = *in.guestCount;
        if (in.tableId) change.tableId.emplace(in.tableId);
        if (in.note) change.note.emplace(in.note);
        change.status = status;
        // The higher version protects the change from the cloud's older copy. After going from 3
        // to 4, a cloud row with version 4 is passed over in applyCloudReservations, and one with
        // version 5 replaces the row.
        change.version = row.version + 1;
        reservationsT().update(ctx.db, change, reservationsT().uuid.eq(reservationUuid));
        return RstSteps::reservationChanged(ctx, reservationUuid, QStringLiteral("RESERVATION_UPDATED"));
    };
    return command(QStringLiteral("UPDATE_RESERVATION"), std::move(actor), std::move(key), std::move(body),
                   "manage_reservations");
}

// Seating takes two commands: open a session at the table with the reservation linked to it, then
// mark the reservation SEATED with that session. The tests before them are there to refuse early,
// before a session exists.
QCoro::Task<RstResult> RstEngine::seatReservation(RstActor actor, std::optional<QString> key, QString reservationUuid,
                                                  std::optional<std::int64_t> tableId) {
    // Tested here because the session is opened before the final command, and that command is
    // given no permission to check.
    require(actor, "manage_reservations");
    auto read = [reservationUuid](DbConnection &c) { return RstServiceRows::reservationOrThrow(c, reservationUuid); };
    QCoro::Task<RstReservation> reading = _db.run(std::move(read));
    const RstReservation row = co_await std::move(reading);
    // Seating twice returns the session from the first time. A table named in the repeated call is
    // not looked at.
    if (row.status == QLatin1String("SEATED")) {
        RstResult replay;
        replay.data = Json{{"uuid", row.uuid.toStdString()}, {"session_uuid", optText(row.sessionUuid)}};
        replay.replayed = true;
        co_return replay;
    }
    // Only the legality of the move matters, so the new status is dropped. This runs outside a
    // command body, so the state machine's own exception is turned into an RstException for the
    // caller.
    try {
        (void)RstStateMachines::reservationTransition(row.status.toStdString(), "SEAT");
    } catch (const InvalidTransition &refused) {
        throw RstException(RstError::invalidTransition, refused.toString());
    }
    // A table chosen at the door takes precedence over the one booked. With neither there is
    // nowhere to seat the guests.
    const std::optional<std::int64_t> table = tableId ? tableId : row.tableId;
    if (!table) throw RstException(RstError::validationFailed, "table_id");
    const std::int64_t tableNo = *table;
    // openSession hands back a session already active at the table, so without this test the
    // guests could be joined to another party's session.
    auto occupied = [tableNo](DbConnection &c) { return RstServiceRows::activeSessionOfTable(c, tableNo).has_value(); };
    QCoro::Task<bool> checking = _db.run(std::move(occupied));
    if (co_await std::move(checking)) throw RstException(RstError::tableOccupied);

    const std::optional<QString> sessionKey = QStringLiteral("rsv-ses:") + reservationUuid;
    // The link is also the proof of ownership: the session's reservation_uuid is compared with it
    // right after opening.
    const std::optional<QString> linked = reservationUuid;
    QCoro::Task<RstResult> opening = openSession(actor, sessionKey, tableNo, row.guestCount, std::nullopt, linked);
    const RstResult opened = co_await std::move(opening);
    // Someone else opened the table after the test above: the session found is not ours.
    if (J::string(jsonField(opened.data, "reservation_uuid")) != reservationUuid.toStdString())
        throw RstException(RstError::tableOccupied);
    const QString sessionUuid = QString::fromStdString(J::string(jsonField(opened.data, "uuid")));

    const std::int64_t version = row.version;
    RstCommandBody body = [reservationUuid, sessionUuid, tableNo, version](RstCommandContext &ctx) -> Json {
        const RstReservation current = RstServiceRows::reservationOrThrow(ctx.db, reservationUuid);
        // Re-tested on the chain: a change since the test above cannot be seated over.
        (void)RstStateMachines::reservationTransition(current.status.toStdString(), "SEAT");
        RstReservationsCompanion change;
        // The table really used replaces the booked one, so the reservation and its session name
        // the same table.
        change.tableId.emplace(tableNo);
        change.status = QStringLiteral("SEATED");
        change.sessionUuid.emplace(sessionUuid);
        change.version = version + 1;
        reservationsT().update(ctx.db, change, reservationsT().uuid.eq(reservationUuid));
        Json map = RstSteps::reservationChanged(ctx, reservationUuid, QStringLiteral("RESERVATION_UPDATED"));
        // Gives the first seating the same session_uuid field that a replay returns, so callers
        // can read both alike.
        map["session_uuid"] = sessionUuid.toStdString();
        return map;
    };
    // Without a key from the caller, one is made from the reservation, so seating it again is
    // still recognised as the same command.
    const std::optional<QString> seatKey = key ? key : std::optional<QString>(QStringLiteral("rsv-seat:") + reservationUuid);
    QCoro::Task<RstResult> seating =
        command(QStringLiteral("SEAT_RESERVATION"), std::move(actor), seatKey, std::move(body), std::nullopt);
    RstResult result = co_await std::move(seating);
    co_return result;
}

// Merges the cloud's list by version: unknown reservations are added, newer ones replace the local
// row and the rest are left alone. Reservations missing from the list are not deleted.
QCoro::Task<void> RstEngine::applyCloudReservations(Json list) {
    // The turn is kept in a local variable so that it lasts until the write below has finished.
    // Dropping it earlier would let other work in the queue run between the version test and the
    // write.
    RstSerialQueue::Turn turn = co_await _serial.turn();
    // One time for the whole list, taken before the job, so all rows without a reserved_at get the
    // same value.
    const QDateTime moment = _now();
    auto job = [list = std::move(list), moment](DbConnection &c) {
        // The list is written in one transaction, so an exception on one row leaves none of the
        // others half applied.
        c.transaction([&] {
            for (const Json &m : J::mapList(list)) {
                const std::string uuid = J::string(jsonField(m, "uuid"));
                if (uuid.empty()) continue;
                // A row without a version counts as 1, so it can add a new reservation but does
                // not replace a stored one of version 1 or higher.
                const std::int64_t incoming = J::intOrNull(jsonField(m, "version")).value_or(1);
                const auto stored = reservationsT().selectOne(c, reservationsT().uuid.eq(QString::fromStdString(uuid)));
                // A local change raised the local version: an older or equal cloud copy loses.
                if (stored && stored->version >= incoming) continue;
                // Replaces the whole row, not single columns, so cloudRow has to fill every column
                // that should survive a newer cloud copy.
                reservationsT().insert(c, cloudRow(m, moment), db::InsertMode::InsertOrReplace);
            }
            return 0;
        });
        // The value has no meaning; it gives the job the int result that the task below is
        // declared with.
        return 0;
    };
    QCoro::Task<int> writing = _db.run(std::move(job));
    co_await std::move(writing);
}

QCoro::Task<Json> RstEngine::reservationsOn(QDateTime day) {
    // Any moment picks out its whole local day: 15:30 local time starts the range at 00:00 of that
    // date. The conversion to local time comes first, since a UTC moment may fall on another date.
    const QDateTime start(day.toLocalTime().date(), QTime(0, 0), Qt::LocalTime);
    const QDateTime end = start.addSecs(86400);
    auto job = [start, end](DbConnection &c) {
        Json list = Json::array();
        const auto &t = reservationsT();
        for (const RstReservation &r :
             t.select(c, t.reservedAt.ge(start) && t.reservedAt.le(end), {t.reservedAt.asc()}))
            list.push_back(RstServiceRows::reservationJson(r));
        return list;
    };
    QCoro::Task<Json> reading = _db.run(std::move(job));
    Json out = co_await std::move(reading);
    co_return out;
}

// Writes the delivery's details and, when a fee is given, carries it over to the bill in the same
// command, so the two do not drift apart.
QCoro::Task<RstResult> RstEngine::setDeliveryDetails(RstActor actor, std::optional<QString> key, QString orderUuid,
                                                     DeliveryInput in) {
    RstCommandBody body = [in, orderUuid](RstCommandContext &ctx) -> Json {
        const RstOrder order = RstServiceRows::orderOrThrow(ctx.db, orderUuid);
        if (order.orderType != QLatin1String("DELIVERY"))
            throw RstException(RstError::validationFailed, order.orderType.toStdString());
        // Written as a negated condition so that NaN is refused too: it fails the comparison with
        // 0. Infinity is caught by the second part, and 0 is a valid fee.
        if (in.deliveryFee && !(*in.deliveryFee >= 0 && std::isfinite(*in.deliveryFee))) throw RstException(RstError::validationFailed, "delivery_fee");
        RstDeliveryOrdersCompanion row = RstDeliveryOrdersCompanion::insert(orderUuid);
        // These five columns are written whether or not the input has them, so the caller must
        // send the full set each time. Only the fee keeps its stored value when it is left out.
        row.customerId.emplace(in.customerId);
        row.address.emplace(in.address);
        row.zoneId.emplace(in.zoneId);
        row.expectedAt.emplace(in.expectedAt);
        row.note.emplace(in.note);
        if (in.deliveryFee) row.deliveryFee = *in.deliveryFee;
        // An existing row is updated, not replaced, because driver and delivery status are not set
        // here and must be kept.
        if (deliveriesT().selectOne(ctx.db, deliveriesT().orderUuid.eq(orderUuid)))
            deliveriesT().update(ctx.db, row, deliveriesT().orderUuid.eq(orderUuid));
        else
            deliveriesT().insert(ctx.db, row);
        if (in.deliveryFee) {
            // Without a bill the fee is stored on the delivery row only.
            if (const std::optional<RstBill> bill = RstServiceRows::billOfOrder(ctx.db, order)) {
                // Comes before the charge is written, so a bill that is refused here keeps the
                // charge its payments were made against.
                RstBilling::requireUnpaid(*bill);
                RstBillsCompanion charge;
                // The fee is billed as the service charge and takes the place of whatever mode the
                // bill had. A fee of 15 gives FIXED with 15, and a fee of 0 gives NONE with 0.
                charge.serviceChargeMode = *in.deliveryFee > 0 ? QStringLiteral("FIXED") : QStringLiteral("NONE");
                charge.serviceChargeValue = *in.deliveryFee;
                billsT().update(ctx.db, charge, billsT().uuid.eq(bill->uuid));
                // The totals depend on the charge, so they are worked out again after it has been
                // stored.
                RstSteps::recalcBill(ctx, bill->uuid);
            }
        }
        return deliveryChanged(ctx, order);
    };
    return command(QStringLiteral("SET_DELIVERY_DETAILS"), std::move(actor), std::move(key), std::move(body),
                   "manage_delivery");
}

QCoro::Task<RstResult> RstEngine::updateDeliveryStatus(RstActor actor, std::optional<QString> key, QString orderUuid,
                                                       QString status) {
    RstCommandBody body = [=](RstCommandContext &ctx) -> Json {
        const RstOrder order = RstServiceRows::orderOrThrow(ctx.db, orderUuid);
        // A delivery order without a row gets one at NEW here, so the state machine has a status
        // to start from.
        const RstDeliveryOrder delivery = deliveryOrThrow(ctx.db, orderUuid);
        RstDeliveryOrdersCompanion change;
        // The requested status is not written directly. The state machine gets the present and the
        // wanted one, and what it returns is stored.
        change.deliveryStatus = QString::fromStdString(
            RstStateMachines::deliveryTransition(delivery.deliveryStatus.toStdString(), status.toStdString()));
        deliveriesT().update(ctx.db, change, deliveriesT().orderUuid.eq(orderUuid));
        return deliveryChanged(ctx, order);
    };
    return command(QStringLiteral("UPDATE_DELIVERY_STATUS"), std::move(actor), std::move(key), std::move(body),
                   "manage_delivery");
}

// Can be repeated to change the driver; the new one replaces the old. An order that is not a
// delivery is refused by deliveryOrThrow.
QCoro::Task<RstResult> RstEngine::assignDriver(RstActor actor, std::optional<QString> key, QString orderUuid,
                                               std::int64_t driverId) {
    RstCommandBody body = [=](RstCommandContext &ctx) -> Json {
        const RstOrder order = RstServiceRows::orderOrThrow(ctx.db, orderUuid);
        const RstDeliveryOrder delivery = deliveryOrThrow(ctx.db, orderUuid);
        RstDeliveryOrdersCompanion change;
        change.driverId.emplace(driverId);
        // Naming a driver moves the delivery on only when it is ready to go. A driver named
        // earlier, while it is still NEW for instance, or changed later leaves the status as it
        // is.
        if (delivery.deliveryStatus == QLatin1String("READY_FOR_DELIVERY")) change.deliveryStatus = QStringLiteral("ASSIGNED");
        deliveriesT().update(ctx.db, change, deliveriesT().orderUuid.eq(orderUuid));
        return deliveryChanged(ctx, order);
    };
    return command(QStringLiteral("ASSIGN_DRIVER"), std::move(actor), std::move(key), std::move(body), "manage_delivery");
}

// Starts from the orders, not the delivery rows, so a delivery order whose details were not
// entered yet is listed as well.
QCoro::Task<Json> RstEngine::openDeliveries() {
    const QDateTime cutOff = _now().addSecs(-86400);
    auto job = [cutOff](DbConnection &c) {
        const db::OrderTerm storage{QStringLiteral("rowid ASC")};
        // Oldest first, with the row order breaking ties. Orders that were cancelled are left out
        // here, whatever their delivery status says.
        const auto orders = ordersT().select(
            c, ordersT().orderType.eq(QStringLiteral("DELIVERY")) && ordersT().status.ne(QStringLiteral("CANCELLED")),
            {ordersT().createdAt.asc(), storage});
        Json list = Json::array();
        for (const RstOrder &o : orders) {
            // Looked up without deliveryOrThrow, because that would create missing rows and this
            // is only a read.
            const auto row = deliveriesT().selectOne(c, deliveriesT().orderUuid.eq(o.uuid));
            // The age limit applies only to orders without a row: one created 25 hours ago is left
            // out, one created 23 hours ago is shown. With a row, a delivery stays listed until it
            // is delivered or cancelled, however old it is.
            if (!row && o.createdAt < cutOff) continue; // no details after a day: dropped
            // The same starting status that deliveryOrThrow gives a new row, so an order reads
            // alike before and after its row is made.
            const QString status = row ? row->deliveryStatus : QStringLiteral("NEW");
            if (status == QLatin1String("DELIVERED") || status == QLatin1String("CANCELLED")) continue;
            // The short form has no customer_id, zone_id, expected_at or note. Readers of the list
            // must treat a missing key like null.
            Json entry = row ? deliveryJson(*row)
                             : Json{{"order_uuid", o.uuid.toStdString()}, {"address", nullptr},
                                    {"delivery_status", "NEW"}, {"driver_id", nullptr}, {"delivery_fee", 0}};
            // The fields from the order itself are added to both forms, so they are there with or
            // without a delivery row.
            entry["display_number"] = o.displayNumber;
            entry["order_status"] = o.status.toStdString();
            entry["customer_name"] = optText(o.customerName);
            entry["customer_mobile"] = optText(o.customerMobile);
            list.push_back(std::move(entry));
        }
        return list;
    };
    QCoro::Task<Json> reading = _db.run(std::move(job));
    Json out = co_await std::move(reading);
    co_return out;
}

}  // namespace kelu
