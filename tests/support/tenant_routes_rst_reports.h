// The demo tenant's routes of the restaurant's online desk screens: the nine restaurant reports
// (GET "/rst/reports/{name}?from=&to="), the live monitor's lists (GET "/rst/bills/open",
// "/rst/bills/unposted", "/rst/qr/requests") and the retry of an unposted bill (POST
// "/rst/bills/{uuid}/retry": the bill is posted and leaves the unposted list). The state lives in
// RestaurantTenant::reports, filled by demoRestaurantReports with the demo restaurant's figures
// (its waiters, tables, stations, menu options, one bill refused for a locked period); tests change
// it or script replies with TenantStandIn::enqueue.
#pragma once

#include "support/tenant_stand_in.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelu {

struct RestaurantTenant;

struct RstCloudReports {
    // The rows of each report by name.
    std::map<std::string, Json> rows;
    Json openBills = Json::array();
    Json unposted = Json::array();
    Json qrRequests = Json::array();
    // The QR list answered 403 (QR ordering not in the account's plan).
    bool qrForbidden = false;
    // The bills asked to post again, in order, and the reply in place of a posting, or none.
    std::vector<QString> retried;
    std::function<std::optional<StandInReply>(const QString &uuid)> retryVerdict;
    // Every report request's path with its query, in order.
    std::vector<QString> reportRequests;
};

RstCloudReports demoRestaurantReports();

void installRestaurantReportRoutes(TenantStandIn &api, std::shared_ptr<RestaurantTenant> tenant);

}  // namespace kelu
