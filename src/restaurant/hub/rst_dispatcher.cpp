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

QCoro::Task<RstResult> sendOrderToKitchen(Call &call) {
    const QString orderUuid = call.requiredText("order_uuid");
    return call.engine.sendOrderToKitchen(call.actor, call.key, orderUuid);
}

// The commands this hub runs, by their wire names.
const std::map<QString, Handler> &handlers() {
    static const std::map<QString, Handler> table = {
        {QStringLiteral("OPEN_SESSION"), &openSession},
        {QStringLiteral("CREATE_ORDER"), &createOrder},
        {QStringLiteral("SEND_ORDER_TO_KITCHEN"), &sendOrderToKitchen},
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
