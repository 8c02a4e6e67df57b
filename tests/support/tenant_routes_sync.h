// The catalog and upload endpoints of the tenant API stand-in: the POS bootstrap document
// ("/pos/bootstrap", full or since a version), the upload of invoices and returns ("/pos/sync",
// deduplicated by client id and by idempotency key, as the server does), standalone receipts
// ("/receipts") and the cancel and read-back of a sales invoice. Their state lives in a
// SyncTenant the tests read and steer; a fault rule can fail, delay or drop chosen requests.
//
//     auto tenant = std::make_shared<SyncTenant>();
//     tenant->bootstrap = GeneratedCatalog{.products = 500}.reply();
//     installSyncRoutes(api, tenant);
//
// "/pos/sync" answers only documents; an install of the device routes after this one replaces
// it with the shift actions' handler (and the other way round).
#pragma once

#include "support/tenant_stand_in.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace kelu {

// What a fault does to one request.
struct StandInFault {
    // The server takes the request first (it is stored and deduplicated as usual); only its
    // answer is lost or replaced.
    bool applyFirst = false;
    // Answered in place of the normal reply: an error envelope, or StandInReply::dropped().
    std::optional<StandInReply> reply;
    // Extra wait before the answer.
    int delayMs = 0;
    // The server takes the request and its answer stops inside the body (the connection closes
    // after the status line, the headers and half the body).
    bool cutReply = false;
};

// Asked for every request of these routes; none: no fault.
using StandInFaultRule = std::function<std::optional<StandInFault>(const StandInRequest &)>;

// The reply to a request under a fault rule: `handle` is the server's normal work (run unless the
// fault answers in its place without taking the request).
StandInReply replyUnderFault(const StandInFaultRule &rule, const StandInRequest &request,
                             const std::function<StandInReply()> &handle);
// The fault for the n-th request (from 1) to the path ("/api/v2/pos/sync"), none for the others.
StandInFaultRule faultOnRequest(const QString &path, int nth, StandInFault fault);
// A request the server takes and never answers: the connection it came on closes.
StandInFault committedThenDropped();
// A request the server takes whose answer is cut off inside its body.
StandInFault committedThenCut();

struct SyncTenant {
    // ---- catalog -------------------------------------------------------------------
    // The data of a bootstrap request without "since".
    Json bootstrap = Json::object();
    // The data of a request with "since"; unset: the full document.
    std::function<Json(const QString &since)> delta;
    // The link the full document goes out over; none: as fast as the client takes it.
    std::shared_ptr<StandInLink> bootstrapLink;
    // The "since" of every bootstrap request, in order (empty: none).
    std::vector<QString> bootstrapSince;

    // ---- upload of invoices and returns -------------------------------------------
    struct Document {
        QString kind;  // "invoice" or "return"
        std::int64_t id = 0;
        QString number;
        Json body;
    };
    // The documents the server holds, by client id.
    std::map<QString, Document> documents;
    // An uploaded document keeps the till's own number ("local_number") as its number, as a server
    // that takes over the devices' numbering; else it is numbered "INV-" or "RET-" and its id.
    bool keepsLocalNumbers = false;
    // How often each client id arrived in a processed request, and how often it was created.
    std::map<QString, int> receivedByClientId;
    std::map<QString, int> createdByClientId;
    // The verdict on a new document: none posts it; a result object (with "status", "code",
    // "message") refuses it.
    std::function<std::optional<Json>(const Json &document)> verdict;
    // Leaves these client ids out of the results (the server answers nothing for them).
    std::function<bool(const QString &clientUuid)> unanswered;
    // Every "/pos/sync" request that reached the handler: its key and body, in order.
    std::vector<QString> syncKeys;
    std::vector<Json> syncBodies;
    // Answers already given, by idempotency key (a request with a known key gets it again).
    std::map<QString, Json> repliesByKey;
    int keyReplays = 0;

    // ---- standalone receipts -------------------------------------------------------
    std::map<QString, Json> receipts;  // by client id
    std::vector<QString> receiptKeys;
    // A refusal of a receipt (an error reply), or none to take it.
    std::function<std::optional<StandInReply>(const Json &receipt)> receiptVerdict;

    // ---- sales invoices ------------------------------------------------------------
    // The server's invoices by id, with their status ("posted", "cancelled" ...).
    std::map<std::int64_t, QString> invoiceStatus;
    // A refusal of a cancel, or none to cancel.
    std::function<std::optional<StandInReply>(std::int64_t id)> cancelVerdict;
    std::vector<Json> cancelBodies;
    // The server's returns by id (numbered with the invoices here), and the path of every cancel
    // request, in order.
    std::map<std::int64_t, QString> returnStatus;
    std::vector<QString> cancelPaths;

    // ---- all routes ----------------------------------------------------------------
    StandInFaultRule fault;
    // When set, device requests ("/pos/bootstrap", "/pos/sync") must carry this device token.
    QString deviceToken;
    std::int64_t nextId = 9000;

    // The client ids created more than once (the server must never hold a document twice).
    std::vector<QString> duplicates() const;
    // How many client ids arrived in more than one processed request (a replay under a known
    // key is not processed): 0 when nothing was sent twice.
    int seenTwice() const;
};

void installSyncRoutes(TenantStandIn &api, std::shared_ptr<SyncTenant> tenant);

}  // namespace kelu
