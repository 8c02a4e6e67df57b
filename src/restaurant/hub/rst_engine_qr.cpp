// QR requests on the engine: storing what the puller brings, the automatic acceptance rules,
// accepting an order request (session, order, decision), rejecting, acknowledging a waiter call,
// booking a phone payment, and the list of what waits for staff. Every decision is one QR_RESOLVE
// command keyed by the request, so a decision is final and a repeat is a replay.
#include "restaurant/hub/rst_engine.h"
#include "restaurant/hub/rst_bill_steps.h"
#include "restaurant/hub/rst_command_steps.h"

#include "base/json/json_utils.h"
#include "data/db/app_database.h"
#include "data/db/db_connection.h"
#include "data/db/tables/restaurant/floor_tables.h"
#include "data/db/tables/restaurant/hub_log_tables.h"
#include "data/repositories/product_storage.h"
#include "restaurant/data/rst_config_storage.h"
#include "restaurant/data/rst_json.h"
#include "restaurant/domain/rst_exception.h"
#include "restaurant/hub/rst_hub_tables.h"
#include "restaurant/hub/rst_optional_json.h"

#include <cmath>
#include <set>

namespace kelu {

using Json = nlohmann::ordered_json;

namespace {

// Absent text and text that is not JSON both give the fallback. Parsing runs with exceptions off,
// so a broken value comes back as discarded instead of throwing. Valid JSON of another type is
// returned as it is, which is why callers pass the result through J::mapList or J::map.
Json parsed(const std::optional<QString> &text, Json fallback) {
    if (!text) return fallback;
    Json v = Json::parse(text->toStdString(), nullptr, false);
    return v.is_discarded() ? fallback : v;
}

// Turns a missing row into a notFound exception, so callers can use the row without testing it. It
// works on the connection it is given and so serves both plain reads and command bodies.
RstQrRequest qrOrThrow(DbConnection &c, const QString &uuid) {
    auto row = requestsT().selectOne(c, requestsT().uuid.eq(uuid));
    if (!row) throw RstException(RstError::notFound, "qr request " + uuid.toStdString());
    return std::move(*row);
}

// Sorted by id so that the staff list, the price check and the order built from the request go
// through the lines in the same sequence.
std::vector<RstQrRequestItem> qrItems(DbConnection &c, const QString &uuid) {
    return requestItemsT().select(c, requestItemsT().requestUuid.eq(uuid), {requestItemsT().id.asc()});
}

// Answers for a request that was already decided, without running a command. The replayed flag
// tells the caller that nothing was changed by this call.
RstResult replay(Json data) {
    RstResult r;
    r.data = std::move(data);
    r.replayed = true;
    return r;
}

// The hub's own price of the items, or none when a product or option choice is unknown to it.
std::optional<double> hubEstimate(DbConnection &c, const std::vector<RstQrRequestItem> &items) {
    double sum = 0;
    for (const RstQrRequestItem &item : items) {
        // One unknown product voids the whole estimate. A sum over the remaining lines would look
        // like a real price and could pass the comparison with the guest's total.
        const std::optional<Product> product = ProductStorage::byId(c, item.productId);
        if (!product) return std::nullopt;
        // A set, so an option value sent twice on one line is charged once here, while guestTotal
        // adds its delta each time it occurs.
        std::set<std::int64_t> chosen;
        for (const Json &o : J::mapList(parsed(item.optionsJson, Json::array())))
            if (auto id = J::intOrNull(jsonField(o, "value_id"))) chosen.insert(*id);
        std::vector<OptionGroupDef> defs;
        for (const auto &g : RstConfigStorage::optionGroupsOf(c, item.productId)) defs.push_back(RstSteps::groupDef(g));
        // The choices are checked against the product's own option groups, and optionsTotal is the
        // hub's sum for them. The price_delta the guest sent plays no part here.
        const OptionSelectionResult check = RstOptionSelection::validateSelection(defs, chosen);
        if (!check.isValid()) return std::nullopt;
        // A product at 10 with options worth 1.5 and a quantity of 2 adds (10 + 1.5) * 2 = 23.
        // Options count per unit, as in guestTotal, or the two totals could not be compared.
        sum += (ProductStorage::priceFor(c, *product, std::nullopt).price + check.optionsTotal) * item.qty;
    }
    return sum;
}

// What the guest's page showed: unit prices and option deltas times quantities.
double guestTotal(const std::vector<RstQrRequestItem> &items) {
    double total = 0;
    for (const RstQrRequestItem &item : items) {
        double deltas = 0;
        // Options text that cannot be read counts as no options, and an option without a
        // price_delta adds 0.
        for (const Json &o : J::mapList(parsed(item.optionsJson, Json::array())))
            deltas += J::number(jsonField(o, "price_delta"), 0.0);
        // A unit price of 12 with deltas 1 and 0.5 and a quantity of 2 gives (12 + 1.5) * 2 = 27.
        total += (item.unitPrice + deltas) * item.qty;
    }
    return total;
}

} // namespace

// Runs one QR_RECEIVE command per request, one after the other, and returns the uuids stored by
// this call. A request delivered again is recognised by its key and left out of the result.
QCoro::Task<std::vector<QString>> RstEngine::storeIncomingQr(Json requests, std::optional<QString> deviceUuid) {
    std::vector<QString> stored;
    // The rows are written in the system's name, with the device noted when one is known, because
    // no staff member is acting here.
    const RstActor system =
        RstActor::system(deviceUuid ? std::optional<std::string>(deviceUuid->toStdString()) : std::nullopt);
    for (const Json &m : J::mapList(requests)) {
        const QString uuid = QString::fromStdString(J::string(jsonField(m, "uuid")));
        // The uuid is both the row's identity and part of the command key, so an entry without one
        // can be neither stored nor recognised later and is passed over.
        if (uuid.isEmpty()) continue;
        // The body takes copies of the entry and its uuid, since it is handed over to the command
        // and must not depend on the loop's variables.
        RstCommandBody body = [m, uuid](RstCommandContext &ctx) -> Json {
            // A request that names no kind is treated as an order.
            const std::string kind = J::string(jsonField(m, "kind"), "ORDER");
            std::optional<QString> note;
            // A payment's amount and reference travel as JSON inside the note, for example
            // {"amount":50.0,"reference_no":"A1"}. applyQrPayment reads the same two keys back, so
            // both places must change together. For other kinds the note is the guest's own text.
            if (kind == "PAYMENT")
                note = QString::fromStdString(Json{{"amount", J::number(jsonField(m, "amount"), 0.0)},
                                                   {"reference_no", J::stringOrNull(jsonField(m, "reference_no"))
                                                                        ? Json(J::string(jsonField(m, "reference_no")))
                                                                        : Json()}}
                                                  .dump());
            else
                note = qText(jsonField(m, "note"));
            const std::optional<std::int64_t> tableId = J::intOrNull(jsonField(m, "table_id"));
            RstQrRequestsCompanion row = RstQrRequestsCompanion::insert(uuid, ctx.now);
            row.kind = QString::fromStdString(kind);
            row.tableId.emplace(tableId);
            row.sessionUuid.emplace(qText(jsonField(m, "session_uuid")));
            row.note.emplace(note);
            requestsT().insert(ctx.db, row, db::InsertMode::InsertOrIgnore);
            for (const Json &item : J::mapList(jsonField(m, "items"))) {
                RstQrRequestItemsCompanion line = RstQrRequestItemsCompanion::insert(
                    uuid, qText(jsonField(item, "product_id")).value_or(QString()));
                line.name = qText(jsonField(item, "name")).value_or(QString());
                line.nameEn.emplace(qText(jsonField(item, "name_en")));
                line.nameHe.emplace(qText(jsonField(item, "name_he")));
                line.note.emplace(qText(jsonField(item, "note")));
                // A line without a quantity counts as one piece. A missing unit price is stored as
                // 0 and lowers the guest's total accordingly.
                line.qty = J::doubleOrNull(jsonField(item, "qty")).value_or(1.0);
                line.unitPrice = J::doubleOrNull(jsonField(item, "unit_price")).value_or(0.0);
                // Null options are stored as an empty list, so later readers find JSON text in the
                // column in either case.
                const Json &options = jsonField(item, "options");
                line.optionsJson = QString::fromStdString(options.is_null() ? std::string("[]") : options.dump());
                requestItemsT().insert(ctx.db, line);
            }
            // Any kind other than ORDER and PAYMENT is announced as a waiter call. A new kind
            // needs its own branch here, or staff will see it as a call.
            const char *event = kind == "ORDER" ? "QR_REQUEST_RECEIVED" : kind == "PAYMENT" ? "QR_PAYMENT_RECEIVED"
                                                                                            : "WAITER_CALLED";
            ctx.emitEvent(QString::fromLatin1(event), QStringLiteral("qr_request"), uuid,
                          Json{{"uuid", uuid.toStdString()}, {"kind", kind}, {"table_id", optInt(tableId)}});
            return Json{{"uuid", uuid.toStdString()}};
        };
        // The key depends on the uuid alone. The same request arriving again, even with other
        // contents, therefore does not become a second request.
        const std::optional<QString> key = QStringLiteral("qr-in:") + uuid;
        QCoro::Task<RstResult> running =
            command(QStringLiteral("QR_RECEIVE"), system, key, std::move(body), std::nullopt);
        const RstResult result = co_await std::move(running);
        // A replayed command means the request was stored earlier. Leaving it out keeps the caller
        // from handling it as new a second time.
        if (!result.replayed) stored.push_back(uuid);
    }
    co_return stored;
}

// Only reads and answers; the acceptance itself is up to the caller. Each rule can only say no, so
// a request that fails any of them stays waiting for staff. An unknown uuid throws notFound.
QCoro::Task<bool> RstEngine::shouldAutoAcceptQr(QString requestUuid) {
    QCoro::Task<RstSettingsModel> reading = settings();
    const RstSettingsModel model = co_await std::move(reading);
    // The mode is read before the database job starts and copied into it, so the whole decision
    // uses one value.
    const std::string mode = model.qrAcceptMode;
    auto job = [requestUuid, mode](DbConnection &c) {
        const RstQrRequest request = qrOrThrow(c, requestUuid);
        // Waiter calls and payments are not accepted by these rules, and an order without a table
        // has no session it could go to.
        if (request.kind != QLatin1String("ORDER") || !request.tableId) return false;
        if (mode == "MANUAL") return false;
        const std::optional<RstSession> session = RstServiceRows::activeSessionOfTable(c, *request.tableId);
        // Apart from MANUAL, refused above, and AUTO_ALWAYS, every mode needs guests already
        // seated: with no active session at the table the request waits. AUTO_ALWAYS lets the
        // first order open the table.
        if (!session && mode != "AUTO_ALWAYS") return false;
        // A table in CHECKOUT gets no further order without a person deciding, in AUTO_ALWAYS too.
        if (session && session->status == QLatin1String("CHECKOUT")) return false;
        const std::vector<RstQrRequestItem> items = qrItems(c, requestUuid);
        const auto &unavailable = RstUnavailableProductsTable::instance();
        // A single unavailable product holds back the whole request; nothing is accepted in part
        // here. Staff can drop the line through the edits of acceptQrRequest.
        for (const RstQrRequestItem &item : items)
            if (unavailable.count(c, unavailable.productId.eq(item.productId)) > 0) return false;
        const std::optional<double> estimate = hubEstimate(c, items);
        if (!estimate) return false;
        const double guest = guestTotal(items);
        // The two totals may differ by one percent of the guest's, in either direction. With a
        // guest total of 100, an estimate of 100.5 differs by 0.005 and passes, while 102 differs
        // by 0.02 and is refused. The test on guest > 0 keeps the division defined.
        if (guest > 0 && std::fabs(*estimate - guest) / guest > 0.01) return false;
        // The cap holds on what the hub will charge, not on what the guest's page claimed.
        const std::optional<double> cap = J::doubleOrNull(RstConfigStorage::setting(c, QStringLiteral("qr_max_order_total"))
                                                              .value_or(Json()));
        // A missing cap, or one of zero or less, means no limit. With a cap of 200 a total of
        // exactly 200 still passes. Both totals are tested because they may differ within the
        // tolerance above.
        if (cap && *cap > 0 && (*estimate > *cap || guest > *cap)) return false;
        return true;
    };
    QCoro::Task<bool> testing = _db.run(std::move(job));
    const bool accepted = co_await std::move(testing);
    co_return accepted;
}

// Accepting takes three commands in a fixed order: open the session, create the order in it, then
// record the decision. Each has its own key made from the request's uuid, so a step that was
// already done is replayed and does not make a second session or order.
QCoro::Task<RstResult> RstEngine::acceptQrRequest(RstActor actor, QString requestUuid, Json edits) {
    // Tested before anything is read or written, because resolveQr asks for no permission of its
    // own.
    require(actor, "qr_accept");
    // The request and its items are read in one job, so they belong to the same state of the
    // database.
    auto read = [requestUuid](DbConnection &c) { return std::make_pair(qrOrThrow(c, requestUuid), qrItems(c, requestUuid)); };
    QCoro::Task<std::pair<RstQrRequest, std::vector<RstQrRequestItem>>> reading = _db.run(std::move(read));
    const auto seen = co_await std::move(reading);
    const RstQrRequest &request = seen.first;
    const std::vector<RstQrRequestItem> &items = seen.second;
    // A second acceptance returns the order made by the first. This comes before the edits are
    // looked at, so edits sent with a repeat have no effect.
    if (request.status == QLatin1String("ACCEPTED"))
        co_return replay(Json{{"uuid", requestUuid.toStdString()}, {"order_uuid", optText(request.orderUuid)}});
    // A rejection is final, and only an order with a table can be turned into a restaurant order.
    // The exception carries the request's status, even when the kind or the missing table is the
    // cause.
    if (request.status == QLatin1String("REJECTED") || request.kind != QLatin1String("ORDER") || !request.tableId)
        throw RstException(RstError::invalidTransition, request.status.toStdString());

    // Edits look like {"remove_item_ids":[3],"qty":{"5":2}}. The numbers are the item ids given
    // out by pendingQrRequests, not product ids.
    std::set<std::int64_t> removed;
    if (const Json &ids = jsonField(edits, "remove_item_ids"); ids.is_array())
        for (const Json &id : ids)
            if (auto v = J::intOrNull(id)) removed.insert(*v);
    const Json qty = J::map(jsonField(edits, "qty"));
    Json orderItems = Json::array();
    for (const RstQrRequestItem &item : items) {
        // Removal wins: a quantity edited for a removed line is not looked at.
        if (removed.count(item.id)) continue;
        Json options = Json::array();
        // Only the value ids go into the order. The guest's unit price and price deltas are left
        // behind, so the amounts shown on the guest's page do not reach createOrder.
        for (const Json &o : J::mapList(parsed(item.optionsJson, Json::array())))
            options.push_back({{"value_id", jsonField(o, "value_id")}});
        // JSON object keys are text, so the item id is turned into a string for the lookup. A line
        // with no readable edit keeps the guest's quantity.
        const std::optional<double> edited = J::doubleOrNull(jsonField(qty, std::to_string(item.id).c_str()));
        orderItems.push_back({{"product_id", item.productId.toStdString()},
                              {"qty", edited ? *edited : item.qty},
                              {"note", optText(item.note)},
                              {"options", options}});
    }
    // Tested before the session is opened, so an acceptance with every line removed does not leave
    // an empty session at the table.
    if (orderItems.empty()) throw RstException(RstError::validationFailed, "nothing left to accept");

    const std::optional<QString> sessionKey = QStringLiteral("qr-ses:") + requestUuid;
    QCoro::Task<RstResult> opening = openSession(actor, sessionKey, *request.tableId);
    const RstResult session = co_await std::move(opening);
    // The uuid is taken from the result, because openSession may hand back a session that was
    // already active at the table instead of a new one.
    const QString sessionUuid = QString::fromStdString(J::string(jsonField(session.data, "uuid")));

    OrderInput in;
    in.sessionUuid = sessionUuid;
    in.items = orderItems;
    in.note = request.note;
    in.send = true;
    in.source = QStringLiteral("QR");
    // Links the order to its request. Once the request's row holds an order uuid, resolveQr
    // refuses to reject it, even though the status still reads as undecided.
    in.qrRequestUuid = requestUuid;
    const std::optional<QString> orderKey = QStringLiteral("qr-ord:") + requestUuid;
    QCoro::Task<RstResult> ordering = createOrder(actor, orderKey, std::move(in));
    const RstResult order = co_await std::move(ordering);

    QrDecision decision;
    // The order and display number come from the command's result. They are passed on with the
    // decision, so the acknowledgement can tell which order the request became.
    decision.orderUuid = QString::fromStdString(J::string(jsonField(order.data, "order_uuid")));
    decision.sessionUuid = sessionUuid;
    decision.displayNumber = J::intOrNull(jsonField(order.data, "display_number"));
    QCoro::Task<RstResult> resolving = resolveQr(std::move(actor), requestUuid, QStringLiteral("ACCEPTED"), decision);
    RstResult result = co_await std::move(resolving);
    co_return result;
}

// Works for every kind of request. One that is already decided is not an error: the caller gets
// its real status back, which may be ACCEPTED, and must read it instead of assuming the rejection
// took effect.
QCoro::Task<RstResult> RstEngine::rejectQrRequest(RstActor actor, QString requestUuid, std::optional<QString> reason) {
    require(actor, "qr_accept");
    auto read = [requestUuid](DbConnection &c) { return qrOrThrow(c, requestUuid); };
    QCoro::Task<RstQrRequest> reading = _db.run(std::move(read));
    const RstQrRequest request = co_await std::move(reading);
    if (request.status == QLatin1String("ACCEPTED") || request.status == QLatin1String("REJECTED"))
        co_return replay(Json{{"uuid", requestUuid.toStdString()}, {"status", request.status.toStdString()}});
    QrDecision decision;
    decision.reason = reason;
    QCoro::Task<RstResult> resolving = resolveQr(std::move(actor), requestUuid, QStringLiteral("REJECTED"), decision);
    RstResult result = co_await std::move(resolving);
    co_return result;
}

// An acknowledged call is stored with the status ACCEPTED; there is no separate status for it. The
// test for ACCEPTED comes before the test of the kind, so an order accepted earlier gives a replay
// here, not an exception.
QCoro::Task<RstResult> RstEngine::ackWaiterCall(RstActor actor, QString requestUuid) {
    require(actor, "qr_accept");
    auto read = [requestUuid](DbConnection &c) { return qrOrThrow(c, requestUuid); };
    QCoro::Task<RstQrRequest> reading = _db.run(std::move(read));
    const RstQrRequest request = co_await std::move(reading);
    if (request.status == QLatin1String("ACCEPTED")) co_return replay(Json{{"uuid", requestUuid.toStdString()}});
    // An order or a phone payment is accepted only with its order or its booking.
    if (request.kind == QLatin1String("ORDER") || request.kind == QLatin1String("PAYMENT"))
        throw RstException(RstError::invalidTransition, request.status.toStdString());
    // The empty details leave session, order and reason unset, as a call leads to none of them.
    QCoro::Task<RstResult> resolving = resolveQr(std::move(actor), requestUuid, QStringLiteral("ACCEPTED"), QrDecision{});
    RstResult result = co_await std::move(resolving);
    co_return result;
}

// Runs without staff, in the system's name. It checks the amount against the session's bill, asks
// for the bill if the session is not that far yet, books the payment and only then marks the
// request ACCEPTED.
QCoro::Task<RstResult> RstEngine::applyQrPayment(QString requestUuid, std::optional<QString> deviceUuid) {
    const RstActor system =
        RstActor::system(deviceUuid ? std::optional<std::string>(deviceUuid->toStdString()) : std::nullopt);
    struct Seen {
        RstQrRequest request;
        std::optional<RstBill> bill;
    };
    auto read = [requestUuid](DbConnection &c) {
        Seen seen{qrOrThrow(c, requestUuid), std::nullopt};
        // A request without a session gets no bill, which is refused further down in the same way
        // as a closed one.
        if (seen.request.sessionUuid) seen.bill = RstServiceRows::billOfSession(c, *seen.request.sessionUuid);
        return seen;
    };
    QCoro::Task<Seen> reading = _db.run(std::move(read));
    const Seen seen = co_await std::move(reading);
    const RstQrRequest &request = seen.request;
    if (request.status == QLatin1String("ACCEPTED") || request.status == QLatin1String("REJECTED"))
        co_return replay(Json{{"uuid", requestUuid.toStdString()}, {"status", request.status.toStdString()}});
    // The note holds the amount and reference that storeIncomingQr packed into it. Text that
    // cannot be read becomes an empty object, and the amount is then 0.
    const Json note = J::map(parsed(request.note, Json::object()));
    const double amount = J::number(jsonField(note, "amount"), 0.0);
    // Half a cent of tolerance absorbs rounding. With a grand total of 80 and 30 paid, 50 remains:
    // an amount of 50.004 passes and 50.01 is refused. Paying less than the remainder is allowed.
    std::optional<QString> refusal;
    if (!seen.bill || (seen.bill->status != QLatin1String("DRAFT") && seen.bill->status != QLatin1String("UNPOSTED")))
        refusal = QStringLiteral("BILL_CLOSED");
    else if (amount - (seen.bill->grandTotal - seen.bill->paidTotal) > 0.005)
        refusal = QStringLiteral("EXCEEDS_REMAINING");
    // A refusal is recorded as a decision, not thrown, so the request does not stay open and the
    // reason goes out with the acknowledgement.
    if (refusal) {
        QrDecision decision;
        decision.reason = refusal;
        QCoro::Task<RstResult> resolving = resolveQr(system, requestUuid, QStringLiteral("REJECTED"), decision);
        RstResult result = co_await std::move(resolving);
        co_return result;
    }
    // The session uuid can be read without a test here: a bill was found, and one is looked up
    // only when the request has a session.
    const QString sessionUuid = *request.sessionUuid;
    auto readSession = [sessionUuid](DbConnection &c) { return RstServiceRows::sessionOrThrow(c, sessionUuid); };
    QCoro::Task<RstSession> sessionReading = _db.run(std::move(readSession));
    const RstSession session = co_await std::move(sessionReading);
    // The bill is asked for only while the session is OPEN or ORDERING. In any other state this
    // step is skipped and the payment follows directly.
    if (session.status == QLatin1String("OPEN") || session.status == QLatin1String("ORDERING")) {
        const std::optional<QString> billKey = QStringLiteral("qrpay-bill:") + requestUuid;
        QCoro::Task<RstResult> asking = requestBill(system, billKey, sessionUuid);
        co_await std::move(asking);
    }
    PaymentInput payment;
    payment.billUuid = seen.bill->uuid;
    payment.method = QStringLiteral("card");
    payment.amount = amount;
    payment.referenceNo = qText(jsonField(note, "reference_no"));
    // The key ties the payment to the request, so repeating this command does not book the money
    // twice.
    const std::optional<QString> payKey = QStringLiteral("qrpay:") + requestUuid;
    QCoro::Task<RstResult> paying = recordPayment(system, payKey, std::move(payment));
    // The result is not needed, but the wait is: if booking throws, the method ends here and the
    // request is not marked as accepted.
    co_await std::move(paying);
    QrDecision decision;
    decision.sessionUuid = sessionUuid;
    QCoro::Task<RstResult> resolving = resolveQr(system, requestUuid, QStringLiteral("ACCEPTED"), decision);
    RstResult result = co_await std::move(resolving);
    co_return result;
}

// The one place where a request's status is decided. The row, the acknowledgement in the outbox
// and the event are written in one command body, so they tell of the same decision. It tests no
// permission; callers require "qr_accept" first or act as the system.
QCoro::Task<RstResult> RstEngine::resolveQr(RstActor actor, QString requestUuid, QString decision, QrDecision details) {
    RstCommandBody body = [requestUuid, decision, details](RstCommandContext &ctx) -> Json {
        // Re-tested on the chain: a request decided since the caller's test stays as decided.
        const RstQrRequest request = qrOrThrow(ctx.db, requestUuid);
        // DELIVERED_TO_POS is the only status that can still be decided. The exception carries the
        // status that was found.
        if (request.status != QLatin1String("DELIVERED_TO_POS"))
            throw RstException(RstError::invalidTransition, request.status.toStdString());
        // An order was already made for it: the acceptance under way is the decision.
        if (decision == QLatin1String("REJECTED") && request.orderUuid)
            throw RstException(RstError::invalidTransition, "ACCEPTED");
        RstQrRequestsCompanion change;
        change.status = decision;
        change.decidedBy.emplace(ctx.actor.userId);
        change.decidedAt.emplace(ctx.now);
        change.sessionUuid.emplace(details.sessionUuid);
        change.orderUuid.emplace(details.orderUuid);
        change.rejectReason.emplace(details.reason);
        requestsT().update(ctx.db, change, requestsT().uuid.eq(requestUuid));
        // The entry is named by request and decision, as in "<uuid>:REJECTED".
        RstOutboxCompanion ack = RstOutboxCompanion::insert(QStringLiteral("QR_ACK"), requestUuid + ":" + decision, ctx.now);
        ack.entityType.emplace(QStringLiteral("qr_request"));
        ack.entityUuid.emplace(requestUuid);
        // The acknowledgement carries the reason and the deciding user, which the event payload
        // below leaves out. A field needed by both has to be added in both places.
        ack.payloadJson = QString::fromStdString(Json{{"qr_request_uuid", requestUuid.toStdString()},
                                                      {"decision", decision.toStdString()},
                                                      {"order_uuid", optText(details.orderUuid)},
                                                      {"session_uuid", optText(details.sessionUuid)},
                                                      {"display_number", optInt(details.displayNumber)},
                                                      {"reason", optText(details.reason)},
                                                      {"resolved_by", optInt(ctx.actor.userId)}}
                                                     .dump());
        RstOutboxTable::instance().insert(ctx.db, ack);
        const Json payload{{"uuid", requestUuid.toStdString()},
                           {"status", decision.toStdString()},
                           {"order_uuid", optText(details.orderUuid)},
                           {"session_uuid", optText(details.sessionUuid)},
                           {"display_number", optInt(details.displayNumber)}};
        ctx.emitEvent(QStringLiteral("QR_REQUEST_RESOLVED"), QStringLiteral("qr_request"), requestUuid, payload,
                      QStringLiteral("ALL"), details.sessionUuid);
        return payload;
    };
    // The key names the request but not the decision. Accepting and rejecting the same request
    // therefore share one key, and the second attempt cannot run as a command of its own.
    const std::optional<QString> key = QStringLiteral("qr-res:") + requestUuid;
    QCoro::Task<RstResult> running = command(QStringLiteral("QR_RESOLVE"), std::move(actor), key, std::move(body), std::nullopt);
    RstResult result = co_await std::move(running);
    co_return result;
}

// Payments are left out because applyQrPayment settles them without staff. Requests come oldest
// first, with the row order breaking ties between equal times.
QCoro::Task<Json> RstEngine::pendingQrRequests() {
    auto job = [](DbConnection &c) {
        Json list = Json::array();
        for (const RstQrRequest &r :
             requestsT().select(c, requestsT().status.eq(QStringLiteral("DELIVERED_TO_POS")) &&
                                       requestsT().kind.ne(QStringLiteral("PAYMENT")),
                                {requestsT().receivedAt.asc(), db::OrderTerm{QStringLiteral("rowid ASC")}})) {
            // Stays null when the request has no table or the table is not in the hub's list, so
            // the request is still shown.
            Json tableNumber;
            if (r.tableId) {
                const auto &tables = RstTablesTable::instance();
                if (auto t = tables.selectOne(c, tables.id.eq(*r.tableId))) tableNumber = t->number.toStdString();
            }
            Json items = Json::array();
            // The id sent with each line is the one acceptQrRequest expects in its edits.
            for (const RstQrRequestItem &i : qrItems(c, r.uuid))
                items.push_back({{"id", i.id},
                                 {"product_id", i.productId.toStdString()},
                                 {"name", i.name.toStdString()},
                                 {"name_en", optText(i.nameEn)},
                                 {"name_he", optText(i.nameHe)},
                                 {"qty", i.qty},
                                 {"unit_price", i.unitPrice},
                                 {"note", optText(i.note)},
                                 {"options", J::mapList(parsed(i.optionsJson, Json::array()))}});
            list.push_back({{"uuid", r.uuid.toStdString()},
                            {"kind", r.kind.toStdString()},
                            {"table_id", optInt(r.tableId)},
                            {"table_number", tableNumber},
                            {"note", optText(r.note)},
                            {"received_at", rstIso(r.receivedAt)},
                            {"items", items}});
        }
        return list;
    };
    QCoro::Task<Json> reading = _db.run(std::move(job));
    Json out = co_await std::move(reading);
    co_return out;
}

}  // namespace kelu
