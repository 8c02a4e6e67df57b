#include "restaurant/hub/rst_dispatcher.h"

#include "base/json/json_utils.h"
#include "restaurant/data/rst_json.h"
#include "restaurant/domain/rst_exception.h"

#include <map>

using Json = nlohmann::ordered_json;

namespace {

struct Call {
    RstEngine &engine;
    RstActor actor;
    const Json &payload;
    std::optional<std::int64_t> expectedVersion;
    std::optional<QString> key;

    std::optional<QString> text(const char *name) const {
        auto value = J::stringOrNull(jsonField(payload, name));
        return value ? std::optional<QString>(QString::fromStdString(*value)) : std::nullopt;
    }
    QString requiredText(const char *name) const {
        auto value = text(name);
        if (!value) missing(name);
        return *value;
    }
    std::optional<std::int64_t> integer(const char *name) const { return J::intOrNull(jsonField(payload, name)); }
    std::int64_t requiredInteger(const char *name) const {
        auto value = integer(name);
        if (!value) missing(name);
        return *value;
    }
    // The text, "" when absent.
    QString plainText(const char *name) const { return QString::fromStdString(J::string(jsonField(payload, name))); }
    // Each element of a list read as an integer, unreadable ones dropped.
    std::vector<std::int64_t> integers(const char *name) const {
        std::vector<std::int64_t> out;
        const Json &list = jsonField(payload, name);
        if (list.is_array())
            for (const Json &v : list)
                if (auto i = J::intOrNull(v)) out.push_back(*i);
        return out;
    }
    [[noreturn]] static void missing(const char *name) {
        throw RstException("VALIDATION_FAILED", std::string("missing ") + name);
    }
};

using Handler = QCoro::Task<RstResult> (*)(Call &);

QCoro::Task<RstResult> openSession(Call &call) {
    const std::int64_t tableId = call.requiredInteger("table_id");
    return call.engine.openSession(call.actor, call.key, tableId, J::integer(jsonField(call.payload, "guest_count"), 1),
                                   call.integer("waiter_id"), call.text("reservation_uuid"), call.text("session_uuid"));
}

QCoro::Task<RstResult> updateSession(Call &call) {
    const QString session = call.requiredText("session_uuid");
    return call.engine.updateSession(call.actor, call.key, session, call.integer("guest_count"),
                                     call.integer("waiter_id"), call.expectedVersion);
}

QCoro::Task<RstResult> cancelSession(Call &call) {
    const QString session = call.requiredText("session_uuid");
    return call.engine.cancelSession(call.actor, call.key, session, call.plainText("reason"));
}

QCoro::Task<RstResult> createOrder(Call &call) {
    RstEngine::OrderInput in;
    in.orderUuid = call.text("order_uuid");
    in.sessionUuid = call.text("session_uuid");
    in.orderType = QString::fromStdString(J::string(jsonField(call.payload, "order_type"), "DINE_IN"));
    in.items = J::mapList(jsonField(call.payload, "items"));
    in.send = J::boolean(jsonField(call.payload, "send"), true);
    in.customerName = call.text("customer_name");
    in.customerMobile = call.text("customer_mobile");
    in.note = call.text("note");
    in.source = call.actor.deviceRole == "waiter" ? QStringLiteral("WAITER") : QStringLiteral("POS");
    return call.engine.createOrder(call.actor, call.key, std::move(in));
}

QCoro::Task<RstResult> updateOrderItem(Call &call) {
    const QString item = call.requiredText("item_uuid");
    return call.engine.updatePendingItem(call.actor, call.expectedVersion, call.key, item, call.text("note"),
                                         J::doubleOrNull(jsonField(call.payload, "qty")), call.integer("seat_no"));
}

QCoro::Task<RstResult> cancelOrderItem(Call &call) {
    const QString item = call.requiredText("item_uuid");
    return call.engine.cancelItem(call.actor, call.expectedVersion, call.key, item, call.text("reason"));
}

QCoro::Task<RstResult> sendOrderToKitchen(Call &call) {
    const QString orderUuid = call.requiredText("order_uuid");
    return call.engine.sendOrderToKitchen(call.actor, call.key, orderUuid);
}

QCoro::Task<RstResult> markTableClean(Call &call) {
    const std::int64_t tableId = call.requiredInteger("table_id");
    return call.engine.markTableClean(call.actor, call.key, tableId);
}

QCoro::Task<RstResult> transferTable(Call &call) {
    const QString session = call.requiredText("session_uuid");
    const std::int64_t to = call.requiredInteger("to_table_id");
    return call.engine.transferTable(call.actor, call.key, session, to, call.integer("from_table_id"));
}

QCoro::Task<RstResult> mergeTables(Call &call) {
    const QString session = call.requiredText("session_uuid");
    return call.engine.mergeTables(call.actor, call.key, session, call.integers("table_ids"),
                                   call.text("other_session_uuid"));
}

QCoro::Task<RstResult> splitTableGroup(Call &call) {
    const QString session = call.requiredText("session_uuid");
    return call.engine.splitTableGroup(call.actor, call.key, session, call.integers("release_table_ids"));
}

QCoro::Task<RstResult> setItemKitchenStatus(Call &call) {
    const QString item = call.requiredText("item_uuid");
    const QString status = call.requiredText("status");
    return call.engine.setItemKitchenStatus(call.actor, call.key, item, status);
}

QCoro::Task<RstResult> reprintTicket(Call &call) {
    const QString ticket = call.requiredText("ticket_uuid");
    return call.engine.reprintTicket(call.actor, call.key, ticket);
}

QCoro::Task<RstResult> setProductAvailability(Call &call) {
    const QString product = call.requiredText("product_id");
    return call.engine.setProductAvailability(call.actor, J::boolean(jsonField(call.payload, "available"), true),
                                              call.key, product);
}

// The commands this hub runs, by their wire names.
const std::map<QString, Handler> &handlers() {
    static const std::map<QString, Handler> table = {
        {QStringLiteral("OPEN_SESSION"), &openSession},
        {QStringLiteral("UPDATE_SESSION"), &updateSession},
        {QStringLiteral("CANCEL_SESSION"), &cancelSession},
        {QStringLiteral("CREATE_ORDER"), &createOrder},
        {QStringLiteral("UPDATE_ORDER_ITEM"), &updateOrderItem},
        {QStringLiteral("CANCEL_ORDER_ITEM"), &cancelOrderItem},
        {QStringLiteral("SEND_ORDER_TO_KITCHEN"), &sendOrderToKitchen},
        {QStringLiteral("MARK_TABLE_CLEAN"), &markTableClean},
        {QStringLiteral("TRANSFER_TABLE"), &transferTable},
        {QStringLiteral("MERGE_TABLES"), &mergeTables},
        {QStringLiteral("SPLIT_TABLE_GROUP"), &splitTableGroup},
        {QStringLiteral("SET_ITEM_KITCHEN_STATUS"), &setItemKitchenStatus},
        {QStringLiteral("REPRINT_TICKET"), &reprintTicket},
        {QStringLiteral("SET_PRODUCT_AVAILABILITY"), &setProductAvailability},
    };
    return table;
}

} // namespace

bool RstDispatcher::knows(const QString &command) { return handlers().count(command) != 0; }

QCoro::Task<RstResult> RstDispatcher::dispatch(RstActor actor, QString command, Json payload,
                                               std::optional<std::int64_t> expectedVersion,
                                               std::optional<QString> idempotencyKey) {
    auto it = handlers().find(command);
    if (it == handlers().end()) throw RstException("VALIDATION_FAILED", "unknown command " + command.toStdString());
    Call call{_engine, std::move(actor), payload, expectedVersion, std::move(idempotencyKey)};
    RstResult result = co_await it->second(call);
    co_return result;
}
