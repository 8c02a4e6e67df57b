// The restaurant endpoints of the tenant API stand-in: the hub's configuration
// ("/hub/bootstrap") and the cloud's reservations, the QR pull with its cursor, the outbox's
// pushes ("/hub/sync", "/rst/availability", "/hub/qr/ack", "/hub/qr/status", the reservation
// POST and PUT). The state lives in a RestaurantTenant that the tests read and steer; a fault
// rule can fail, delay or drop chosen requests (see StandInFault).
//
// The server counts every request by its idempotency key and every entity it was handed by uuid
// (sessions, orders, bills, event ids), answers a key it has processed with the stored answer, and
// makes each bill's sales invoice once: a bill sent again under a new key is answered with the
// invoice it already has. So a test can show that nothing reached the
// server twice under one key and that nothing was made twice.
//
//     auto tenant = std::make_shared<RestaurantTenant>();
//     tenant->bootstrap = Json{{"areas", ...}};
//     installRestaurantRoutes(api, tenant);
#pragma once

#include "support/tenant_routes_rst_reports.h"
#include "support/tenant_routes_sync.h"
#include "support/tenant_stand_in.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace kelu {

struct RstSettingsCloud;

struct RestaurantTenant {
    // ---- configuration ------------------------------------------------------------
    Json bootstrap = Json::object();      // the "data" of "/hub/bootstrap"
    Json reservations = Json::array();    // the "data" of GET "/rst/reservations"
    int bootstrapRequests = 0;

    // ---- QR requests -------------------------------------------------------------
    // The cloud's requests, each with the cursor value that follows it; a pull answers those
    // after the cursor it was sent, and the last one's cursor.
    std::vector<std::pair<std::int64_t, Json>> qrQueue;
    std::optional<Json> pollInterval;     // "hub_poll_interval" when set
    bool omitCursor = false;              // the reply carries no "cursor"
    std::vector<std::int64_t> qrCursors;  // the cursor of every pull, in order

    // ---- pushes ------------------------------------------------------------------
    // Every request by its "Idempotency-Key" as it arrived (requests without one are not
    // counted), and as the server processed it: a request with a key it has answered before gets
    // that answer again without being processed (a replay).
    std::map<QString, int> requestsByKey;
    std::map<QString, int> processedByKey;
    std::map<QString, StandInReply> repliesByKey;
    int keyReplays = 0;
    // Every entity uuid the "/hub/sync" requests carried, with how often.
    std::map<QString, int> receivedByUuid;
    // The sales invoices made from posted bills, by bill uuid, and how often each was made.
    struct Invoice {
        std::int64_t id = 0;
        QString number;
    };
    std::map<QString, Invoice> invoices;
    std::map<QString, int> invoicesMade;
    std::int64_t nextInvoiceId = 7000;
    // The result of a bill the server has not posted yet: none makes the invoice of a bill whose
    // "status" is "POSTED" and answers "open" for the others; a result object (with "status",
    // "message", "code") answers in its place; a result without "status" leaves the bill out.
    std::function<std::optional<Json>(const Json &bill)> billVerdict;
    std::vector<Json> syncBodies;
    std::vector<QString> syncKeys;
    // The bodies of the single posts by path ("/rst/availability", "/rst/reservations/<uuid>" ...)
    // and their methods in arrival order ("POST /rst/availability").
    std::map<QString, std::vector<Json>> posts;
    std::vector<QString> postOrder;
    // The reply of a single post in place of 200 (e.g. an error envelope), or none.
    std::function<std::optional<StandInReply>(const StandInRequest &request)> postVerdict;

    // ---- the LAN devices the cloud enrols ------------------------------------------
    // POST "/hub/lan/enroll" enrols the asking device (told by `deviceUuidOf`, the device token
    // by default) in `enrolRole` with a new LAN secret and the hub's published fingerprint;
    // "/hub/bootstrap" then lists every enrolled device with the hex SHA-256 of its secret.
    struct Enrolled {
        QString deviceUuid;
        QString secret;
        QString role;
    };
    std::vector<Enrolled> enrolled;
    QString enrolRole = QStringLiteral("waiter");
    std::function<QString(const StandInRequest &request)> deviceUuidOf;
    // What the hub published (PUT "/hub/lan/hub") and reported (POST "/hub/lan/devices").
    std::optional<QString> hubFingerprint;
    std::vector<Json> reportedDevices;
    // The QR slips' tokens asked for (POST "/hub/qr/tokens/session"), in order.
    std::vector<Json> qrTokenRequests;

    // ---- the open state a replacement hub restores (GET "/hub/open-state") -------
    Json openState = Json{{"sessions", Json::array()}, {"orders", Json::array()}};
    // The reply in place of 200, or none.
    std::optional<StandInReply> openStateReply;
    int openStateRequests = 0;

    // ---- the reports and the live monitor (tenant_routes_rst_reports.h) -------------
    RstCloudReports reports;

    // ---- the restaurant settings (tenant_routes_rst_settings.h) ----------------------
    std::shared_ptr<RstSettingsCloud> settingsCloud;

    // ---- all routes --------------------------------------------------------------
    StandInFaultRule fault;

    // Keys processed more than once, and bills whose invoice was made more than once.
    std::vector<QString> keysProcessedTwice() const;
    std::vector<QString> invoicesMadeTwice() const;
};

void installRestaurantRoutes(TenantStandIn &api, std::shared_ptr<RestaurantTenant> tenant);

}  // namespace kelu
