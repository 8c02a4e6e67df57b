/*
 * Shapes the JSON bodies posted to the cloud. The three single posts pick their values out of one
 * outbox payload by key, so a lacking key becomes null instead of an error, while the batch only
 * takes over parts that are already built. The order of the assignments is the order of the keys
 * sent, since ordered_json keeps insertion order.
 */
#include "restaurant/sync/rst_sync_bodies.h"

#include "base/json/json_utils.h"
#include "restaurant/data/rst_json.h"

namespace kelu {

namespace RstSyncBodies {

namespace {

Json field(const Json &payload, const char *key) { return jsonField(payload, key); }

}  // namespace

Json availability(const Json &payload) {
    const Json &productId = jsonField(payload, "product_id");
    // The fallback covers only a null or missing "product_id": one that is present but not
    // readable as an integer gives null, without trying "item_id".
    const std::optional<std::int64_t> id =
        J::intOrNull(productId.is_null() ? jsonField(payload, "item_id") : productId);
    Json body = Json::object();
    body["item_id"] = id ? Json(*id) : Json();
    const Json &available = jsonField(payload, "available");
    // The type is tested first because get<bool>() throws on any other type.
    body["available"] = available.is_boolean() && available.get<bool>();
    return body;
}

Json qrDecision(const Json &payload) {
    Json body = Json::object();
    body["uuid"] = field(payload, "qr_request_uuid");
    body["decision"] = field(payload, "decision");
    body["order_uuid"] = field(payload, "order_uuid");
    body["session_uuid"] = field(payload, "session_uuid");
    const std::optional<std::string> number = J::stringOrNull(jsonField(payload, "display_number"));
    body["display_number"] = number ? Json(*number) : Json();
    body["reason"] = field(payload, "reason");
    return body;
}

Json qrStatus(const Json &payload) {
    Json body = Json::object();
    body["uuid"] = field(payload, "qr_request_uuid");
    body["order_status"] = field(payload, "order_status");
    return body;
}

Json syncBatch(Json sessions, Json orders, Json bills, Json tickets, Json events) {
    Json body = Json::object();
    body["sessions"] = std::move(sessions);
    body["orders"] = std::move(orders);
    body["bills"] = std::move(bills);
    body["tickets"] = std::move(tickets);
    body["events"] = std::move(events);
    return body;
}

}  // namespace RstSyncBodies

}  // namespace kelu
