// The back office's POS session endpoints of the tenant API stand-in: the session list (by
// status, 25 a page), one session, opening and closing one, the sales invoices of a session, and
// the cash boxes and warehouses the open-session dialog offers. An open is done once per
// "Idempotency-Key": the same key again gets the first answer back and opens nothing, as the
// tenant's server does. Their state lives in a SessionsTenant the tests read and steer.
#pragma once

#include "support/tenant_stand_in.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelu {

struct SessionsTenant {
    // The sessions, newest first, as the server writes them.
    Json sessions = Json::array();
    Json cashAccounts = Json::array();
    Json warehouses = Json::array();
    // The sales invoices of each session, newest first.
    std::map<std::int64_t, Json> invoices;
    // The lookups answer 500.
    bool lookupsFail = false;
    // A refusal of an open or a close, or none to take it.
    std::function<std::optional<StandInReply>(const Json &body)> openVerdict;
    std::function<std::optional<StandInReply>(std::int64_t id, const Json &body)> closeVerdict;
    // What arrived, in order.
    std::vector<QString> listQueries;
    std::vector<QString> invoiceQueries;
    std::vector<Json> openBodies;
    std::vector<Json> closeBodies;
    // The session each idempotency key opened, and each one closed.
    std::map<std::string, Json> openedUnder;
    std::map<std::string, Json> closedUnder;
    // The next open is done and answered as a server failure (503), so the client cannot tell
    // it was made and its caller may try again.
    bool failAfterNextOpen = false;
    // The same for the next close.
    bool failAfterNextClose = false;
    std::int64_t nextId = 300;
};

void installSessionRoutes(TenantStandIn &api, std::shared_ptr<SessionsTenant> tenant);

// Routes "/pos/sync" to both the document upload of the sync routes and the shift actions of the
// device routes (their handlers, read after each install), with the results of both in one
// reply, as the server answers a till that sends documents and session actions.
void installTillSyncRoute(TenantStandIn &api, StandInHandler documents, StandInHandler shifts);

}  // namespace kelu
