// The request bodies the outbox sender posts to the cloud: the single posts built from an outbox
// row's payload (product availability, a QR request's decision, a QR order's preparation status)
// and the "/hub/sync" batch. A key the payload lacks is sent as null.
#pragma once

#include <nlohmann/json.hpp>

namespace kelu {

namespace RstSyncBodies {

using Json = nlohmann::ordered_json;

// {"item_id", "available"}: the payload's "product_id" (else "item_id") read as an integer or
// null; "available" true only for the JSON value true.
Json availability(const Json &payload);
// {"uuid", "decision", "order_uuid", "session_uuid", "display_number" (as text), "reason"}.
Json qrDecision(const Json &payload);
// {"uuid", "order_status"}.
Json qrStatus(const Json &payload);
// {"sessions", "orders", "bills", "tickets", "events"}, in that order.
Json syncBatch(Json sessions, Json orders, Json bills, Json tickets, Json events);

}  // namespace RstSyncBodies

}  // namespace kelu
