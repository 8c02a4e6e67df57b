// The order commands of the engine: creating an order with its items and options (and its bill),
// editing an item that is not sent yet, and cancelling one item.
#include "restaurant/hub/rst_engine.h"
#include "restaurant/hub/rst_command_steps.h"

#include "data/db/db_connection.h"
#include "data/db/tables/products.h"
#include "data/repositories/product_storage.h"
#include "restaurant/data/rst_config_storage.h"
#include "restaurant/data/rst_json.h"
#include "restaurant/data/rst_kept_select.h"
#include "restaurant/data/rst_kept_update.h"
#include "restaurant/domain/rst_exception.h"
#include "restaurant/domain/rst_option_selection.h"
#include "restaurant/domain/rst_state_machines.h"

#include "base/json/json_object_builder.h"
#include "base/json/json_utils.h"
#include "restaurant/hub/rst_hub_tables.h"
#include "restaurant/hub/rst_optional_json.h"

#include <set>

namespace kelu {

using Json = nlohmann::ordered_json;

namespace {

// "{key: value, key: value}", as a bad item is reported.
std::string itemText(const Json &item) {
    // Text values are written bare and the rest as JSON, so an item with product_id "A1" and qty 0
    // reads "{product_id: A1, qty: 0}". An empty object gives "{}".
    std::string out = "{";
    bool first = true;
    for (auto it = item.begin(); it != item.end(); ++it) {
        if (!first) out += ", ";
        first = false;
        out += it.key() + ": " + (it->is_string() ? it->get<std::string>() : it->dump());
    }
    return out + "}";
}

// Checks one requested item and stores it with its chosen options. The checks for product,
// availability and options come before the first insert, so a refused item leaves no row of its
// own. The order row must exist already, because createOrder calls this once for each item after
// inserting it.
void insertItem(RstCommandContext &ctx, const QString &orderUuid, std::optional<std::int64_t> priceList, const Json &item) {
    const auto productId = qText(jsonField(item, "product_id"));
    // The fallback quantity is 1. The test is written as !(qty > 0) so that NaN is refused along
    // with zero and negative numbers; qty <= 0 would let NaN through.
    const double qty = J::number(jsonField(item, "qty"), 1.0);
    if (!productId || !(qty > 0)) throw RstException(RstError::validationFailed, "bad item: " + itemText(item));
    const auto &products = ProductsTable::instance();
    // The statement is static, so it is built on the first call and reused for later items. The
    // product id to look for is passed on each run, not taken from the expression given here.
    static const RstKeptSelect productById(products, products.id.eq(QString()), {}, 2);
    const std::optional<Product> product = productById.one(ctx.db, {*productId});
    if (!product) throw RstException(RstError::notFound, "product " + productId->toStdString());
    const auto &unavailable = RstUnavailableProductsTable::instance();
    static const RstKeptSelect byProduct(unavailable, unavailable.productId.eq(QString()));
    if (byProduct.count(ctx.db, {*productId}) > 0)
        throw RstException(RstError::productUnavailable, productId->toStdString(), {{"product_id", productId->toStdString()}});
    // Choices may arrive as "options" objects with a value_id, as a plain "value_ids" list, or
    // both. The set merges them and drops repeats: value_id 3 together with value_ids [3, 5] gives
    // {3, 5}, so one value is neither priced nor stored twice.
    std::set<std::int64_t> chosen;
    for (const Json &option : J::mapList(jsonField(item, "options")))
        if (auto id = J::intOrNull(jsonField(option, "value_id"))) chosen.insert(*id);
    if (const Json &ids = jsonField(item, "value_ids"); ids.is_array())
        for (const Json &v : ids)
            if (auto id = J::intOrNull(v)) chosen.insert(*id);
    const std::vector<OptionGroupWithValues> groups = RstConfigStorage::optionGroupsOf(ctx.db, *productId);
    std::vector<OptionGroupDef> defs;
    for (const auto &g : groups) defs.push_back(RstSteps::groupDef(g));
    // The choices are checked against the option groups of this product. The result carries either
    // the issues, joined by ", " into one message, or the optionsTotal that is stored on the item
    // below.
    const OptionSelectionResult check = RstOptionSelection::validateSelection(defs, chosen);
    if (!check.isValid()) {
        std::string message;
        for (const auto &issue : check.issues) message += (message.empty() ? "" : ", ") + issue.toString();
        throw RstException(RstError::optionsInvalid, message, {{"product_id", productId->toStdString()}});
    }
    // A caller may bring its own uuid for the item; otherwise a new one is made. The option rows
    // below are tied to the item by this value.
    const QString itemUuid = qText(jsonField(item, "uuid")).value_or(RstCommandContext::newUuid());
    RstOrderItemsCompanion row = RstOrderItemsCompanion::insert(itemUuid, orderUuid, *productId, ctx.now);
    // Names, price and tax data are copied from the product onto the item. The order thus keeps
    // what was valid when it was placed, even if the product is edited afterwards.
    row.name = product->name;
    row.nameEn.emplace(product->nameEn);
    row.nameHe.emplace(product->nameHe);
    row.unitPrice = ProductStorage::priceFor(ctx.db, *product, priceList).price;
    row.optionsTotal = check.optionsTotal;
    row.qty = qty;
    row.taxRate = product->taxRate;
    row.taxInclusive = ctx.pricing.pricesIncludeTax;
    row.note.emplace(qText(jsonField(item, "note")));
    row.seatNo.emplace(J::intOrNull(jsonField(item, "seat_no")));
    row.takeaway = J::boolean(jsonField(item, "takeaway"));
    // The station is settled now and stored with the item. The kitchen status command later relies
    // on this stored value to decide which kds device may act and which channel hears of it.
    row.stationId.emplace(RstConfigStorage::stationIdFor(ctx.db, product->groupId, *productId));
    itemsT().insert(ctx.db, row);
    // The loop runs over the groups and not over the chosen ids, because the group and value
    // labels are needed for each row. The options are therefore stored in the order of the groups,
    // not in the order the caller sent them.
    for (const auto &g : groups)
        for (const auto &v : g.values) {
            if (!chosen.count(v.id)) continue;
            RstOrderItemOptionsCompanion option =
                RstOrderItemOptionsCompanion::insert(RstCommandContext::newUuid(), itemUuid, g.group.id, v.id);
            option.groupName = g.group.name;
            option.groupNameEn.emplace(g.group.nameEn);
            option.groupNameHe.emplace(g.group.nameHe);
            option.valueLabel = v.label;
            option.valueLabelEn.emplace(v.labelEn);
            option.valueLabelHe.emplace(v.labelHe);
            // A negative difference is stored as zero, so an option row never shows a discount:
            // -2.5 becomes 0, while 1.5 stays 1.5.
            option.priceDelta = std::max(v.priceDelta, 0.0);
            optionsT().insert(ctx.db, option);
        }
}

// Returns the extra right an order type needs on top of "create_order", or null when there is
// none. createOrder refuses unknown types before calling this, so null there means DINE_IN.
const char *orderTypeRight(const QString &type) {
    if (type == QLatin1String("COUNTER")) return "create_counter_order";
    if (type == QLatin1String("TAKEAWAY")) return "create_takeaway_order";
    if (type == QLatin1String("DELIVERY")) return "create_delivery_order";
    return nullptr;
}

} // namespace

// Checks the request, its type and the session, then writes the order, its items, the bill and the
// session change. The created event goes out before the optional send, and the bill is
// recalculated last, when the items are all in place. Keep that order: the later steps read what
// the earlier ones stored.
QCoro::Task<RstResult> RstEngine::createOrder(RstActor actor, std::optional<QString> key, OrderInput in) {
    RstCommandBody body = [in = std::move(in)](RstCommandContext &ctx) -> Json {
        const Json items = J::mapList(in.items);
        // An order without items is refused at the very start, before a display number is drawn or
        // a row is written.
        if (items.empty()) throw RstException(RstError::validationFailed, "order has no items");
        // A guest's request is ordered only while undecided: a rejection since the caller looked
        // wins over the acceptance.
        if (in.qrRequestUuid) {
            const auto &requests = RstQrRequestsTable::instance();
            auto request = requests.selectOne(ctx.db, requests.uuid.eq(*in.qrRequestUuid));
            if (request && request->status != QLatin1String("DELIVERED_TO_POS"))
                throw RstException(RstError::invalidTransition, request->status.toStdString());
        }
        static const std::set<QString> kTypes = {QStringLiteral("DINE_IN"), QStringLiteral("TAKEAWAY"),
                                                 QStringLiteral("DELIVERY"), QStringLiteral("COUNTER")};
        if (!kTypes.count(in.orderType)) throw RstException(RstError::validationFailed, in.orderType.toStdString());
        // The order type's own right holds on every device, not only on waiter handsets.
        if (const char *right = orderTypeRight(in.orderType)) RstEngine::require(ctx.actor, right);
        const bool dineIn = in.orderType == QLatin1String("DINE_IN");
        std::optional<RstSession> session;
        // Dine-in orders hang on a session that must exist and still be active. The other types
        // need none, and session stays empty for them, which later skips the session update.
        if (dineIn) {
            if (!in.sessionUuid) throw RstException(RstError::validationFailed, "dine-in needs a session");
            session = RstServiceRows::sessionOrThrow(ctx.db, *in.sessionUuid);
            if (!RstServiceRows::isActiveSession(session->status))
                throw RstException(RstError::invalidTransition, session->status.toStdString());
        }
        // A session uuid sent along with another order type is dropped here, so neither the order
        // row nor the created event refers to it.
        const std::optional<QString> sessionUuid = dineIn ? in.sessionUuid : std::nullopt;
        const RstSettingsModel &settings = ctx.settings();
        const QString uuid = in.orderUuid.value_or(RstCommandContext::newUuid());
        RstOrdersCompanion row = RstOrdersCompanion::insert(uuid, ctx.now);
        row.sessionUuid.emplace(sessionUuid);
        row.orderType = in.orderType;
        // The counter's name contains the business day, so each business day counts its own
        // display numbers.
        row.displayNumber = ctx.nextCounter(QStringLiteral("order_no:") + ctx.businessDay());
        row.status = QStringLiteral("CONFIRMED");
        row.source = in.source;
        row.qrRequestUuid.emplace(in.qrRequestUuid);
        // The session's waiter comes before the person entering the order, who is still kept in
        // createdBy. With session waiter 7 and acting user 9, waiterId is 7 and createdBy is 9.
        // Without a session waiter both are 9.
        row.waiterId.emplace(session && session->waiterId ? session->waiterId : ctx.actor.userId);
        row.createdBy.emplace(ctx.actor.userId);
        if (ctx.actor.deviceUuid) row.deviceUuid.emplace(QString::fromStdString(*ctx.actor.deviceUuid));
        row.customerName.emplace(in.customerName);
        row.customerMobile.emplace(in.customerMobile);
        row.note.emplace(in.note);
        ordersT().insert(ctx.db, row);
        if (in.qrRequestUuid) {
            // The request is spoken for from here on: a rejection can no longer overtake it.
            const auto &requests = RstQrRequestsTable::instance();
            RstQrRequestsCompanion claim;
            claim.orderUuid.emplace(uuid);
            requests.update(ctx.db, claim, requests.uuid.eq(*in.qrRequestUuid));
        }
        // An item marked takeaway is priced from the TAKEAWAY list even inside a dine-in order,
        // provided such a list is set. With list 1 for DINE_IN and list 2 for TAKEAWAY, a takeaway
        // item uses 2 and the others use 1. Without a TAKEAWAY list they all use 1.
        const std::optional<std::int64_t> typeList = settings.priceListFor(in.orderType.toStdString());
        const std::optional<std::int64_t> takeawayList = settings.priceListFor("TAKEAWAY");
        for (const Json &item : items) {
            const bool takeaway = J::boolean(jsonField(item, "takeaway"));
            insertItem(ctx, uuid, takeaway && takeawayList ? takeawayList : typeList, item);
        }
        // A new bill is a draft; the session's may have moved on.
        std::optional<RstBill> bill;
        if (dineIn) {
            // Dine-in orders of one session share its bill, so a missing bill is an error here and
            // not a reason to create one. Only a DRAFT or UNPOSTED bill can take further items.
            bill = RstServiceRows::billOfSession(ctx.db, *sessionUuid);
            if (!bill) throw RstException(RstError::notFound, "bill of session " + sessionUuid->toStdString());
            if (bill->status != QLatin1String("DRAFT") && bill->status != QLatin1String("UNPOSTED"))
                throw RstException(RstError::invalidTransition, bill->status.toStdString());
        }
        // At this point bill is empty exactly when the order is not dine-in, so a new bill is
        // created only for those types. The uuid is copied out here because bill is moved away
        // further down.
        const QString billUuid = bill ? bill->uuid : RstSteps::createBill(ctx, in.orderType, uuid, std::nullopt);
        if (session) {
            // The state machine decides what adding an order does to the session and may leave the
            // status as it was. The version is raised and the session queued in either case, but
            // the event is sent only when the status really changes.
            const QString next =
                QString::fromStdString(RstStateMachines::sessionTransition(session->status.toStdString(), "ORDER_ADDED"));
            RstSessionsCompanion change;
            change.status = next;
            change.version = session->version + 1;
            const auto &sessions = RstSessionsTable::instance();
            static const RstKeptUpdate byUuid(sessions, sessions.uuid.eq(QString()));
            byUuid.run(ctx.db, change, {session->uuid});
            ctx.queueEntity(QStringLiteral("session"), session->uuid, session->version + 1);
            if (next != session->status)
                ctx.emitEvent(QStringLiteral("SESSION_UPDATED"), QStringLiteral("session"), session->uuid,
                              JsonObjectBuilder(3)
                                  .add("uuid", session->uuid.toStdString())
                                  .add("status", next.toStdString())
                                  .add("version", session->version + 1)
                                  .take(),
                              QStringLiteral("ALL"), session->uuid);
        }
        // The order is read back after its items are stored, so the event can describe the stored
        // order. It shows the order as it was before sending; if the order is sent, stored is
        // replaced and the answer carries the newer status and version.
        RstOrder stored = RstServiceRows::orderOrThrow(ctx.db, uuid);
        ctx.emitEvent(QStringLiteral("ORDER_CREATED"), QStringLiteral("order"), uuid,
                      RstServiceRows::orderJson(ctx.db, stored), QStringLiteral("ALL"), sessionUuid);
        // Only the send changes the order from here on (the bill's recalculation leaves it).
        if (in.send) stored = RstSteps::sendOrder(ctx, uuid);
        // The recalculation has to follow the item inserts, or the new items would be missing from
        // the total. A bill that was already read is moved in, so it must not be used after this
        // line; a newly created one is passed by its uuid.
        if (bill) RstSteps::recalcBill(ctx, std::move(*bill), true);
        else RstSteps::recalcBill(ctx, billUuid, true);
        ctx.queueEntity(QStringLiteral("order"), uuid, stored.version);
        return JsonObjectBuilder(5)
            .add("order_uuid", uuid.toStdString())
            .add("display_number", stored.displayNumber)
            .add("status", stored.status.toStdString())
            .add("version", stored.version)
            .add("bill_uuid", billUuid.toStdString())
            .take();
    };
    return command(QStringLiteral("CREATE_ORDER"), std::move(actor), std::move(key), std::move(body), "create_order");
}

// Changes quantity, note or seat of an item that is still PENDING. An argument that is absent
// leaves its field untouched, so a seat number can be replaced here but not cleared.
QCoro::Task<RstResult> RstEngine::updatePendingItem(RstActor actor, std::optional<std::int64_t> expectedVersion,
                                                    std::optional<QString> key, QString itemUuid,
                                                    std::optional<QString> note, std::optional<double> qty,
                                                    std::optional<std::int64_t> seatNo) {
    RstCommandBody body = [=](RstCommandContext &ctx) -> Json {
        const RstOrderItem item = RstServiceRows::itemOrThrow(ctx.db, itemUuid);
        // The caller's version is compared before the other checks, so an edit based on an
        // outdated view of the item is refused without writing.
        RstCommandContext::checkVersion(item.version, expectedVersion);
        if (item.kitchenStatus != QLatin1String("PENDING")) throw RstException(RstError::itemNotEditable);
        if (qty && !(*qty > 0)) throw RstException(RstError::validationFailed, "qty");
        RstOrderItemsCompanion change;
        if (qty) change.qty = *qty;
        if (note) change.note.emplace(*note);
        if (seatNo) change.seatNo.emplace(*seatNo);
        // The version goes up by one on each accepted edit, even if no field was given. The answer
        // repeats this number, so the caller can use it as the expected version of the next edit.
        change.version = item.version + 1;
        itemsT().update(ctx.db, change, itemsT().uuid.eq(itemUuid));
        const RstOrder order = RstServiceRows::orderOrThrow(ctx.db, item.orderUuid);
        // A new quantity changes what is owed, so the bill is recalculated after the item is
        // stored. An order that has no bill skips this.
        if (auto bill = RstServiceRows::billOfOrder(ctx.db, order)) RstSteps::recalcBill(ctx, bill->uuid);
        // Editing an item does not raise the order's own version here; the order is queued under
        // the version just read, and only the item gets a new one.
        ctx.queueEntity(QStringLiteral("order"), order.uuid, order.version);
        ctx.emitEvent(QStringLiteral("ORDER_ITEM_UPDATED"), QStringLiteral("order_item"), itemUuid,
                      RstServiceRows::itemJson(ctx.db, itemUuid), QStringLiteral("ALL"), order.sessionUuid);
        return Json{{"item_uuid", itemUuid.toStdString()}, {"version", item.version + 1}};
    };
    return command(QStringLiteral("UPDATE_ORDER_ITEM"), std::move(actor), std::move(key), std::move(body),
                   "create_order");
}

QCoro::Task<RstResult> RstEngine::cancelItem(RstActor actor, std::optional<std::int64_t> expectedVersion,
                                             std::optional<QString> key, QString itemUuid,
                                             std::optional<QString> reason) {
    RstCommandBody body = [=](RstCommandContext &ctx) -> Json {
        const RstOrderItem item = RstServiceRows::itemOrThrow(ctx.db, itemUuid);
        // A cancel based on an outdated item is refused before cancelItemNow changes anything.
        // That step does the rest and its result is the command's answer; the reason is handed on
        // even when absent.
        RstCommandContext::checkVersion(item.version, expectedVersion);
        return RstSteps::cancelItemNow(ctx, item, reason);
    };
    return command(QStringLiteral("CANCEL_ORDER_ITEM"), std::move(actor), std::move(key), std::move(body), std::nullopt);
}

}  // namespace kelu
