// The demo tenant's restaurant settings endpoints over the restaurant's configuration (the
// RestaurantTenant's "/hub/bootstrap" data, so a change reaches the hub through its configuration
// pull): GET /rst/setup, PUT /rst/settings, the kitchen stations with their routing, the areas
// with their table layout (version checked, 409 on a stale one), the QR table links and the
// cloud's LAN devices. A removed station, area, table or route stays in the configuration as a
// row with "deleted" true, as the hub's store expects to learn of removals; GET /rst/setup leaves
// those out.
//
// A POST that creates something and carries an "Idempotency-Key" is made once: the key's second
// request gets the first answer.
#pragma once

#include "support/tenant_routes_restaurant.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace kelu {

struct RstSettingsCloud {
    // Every request of these routes ("PUT /rst/settings", ...) and the bodies by that text.
    std::vector<QString> calls;
    std::map<QString, std::vector<Json>> bodies;
    // Creations actually made (a replayed key makes none), by path.
    std::map<QString, int> created;
    std::map<QString, StandInReply> repliesByKey;
    // A reply in place of the normal one (a refusal, a time-out), or none.
    std::function<std::optional<StandInReply>(const StandInRequest &request)> verdict;
    // The reply of a created station leaves out its id.
    bool omitStationId = false;
    // The cloud's LAN devices; made from the enrolled ones at the first read when empty.
    Json devices = Json::array();
    bool devicesSeeded = false;
    bool hubOnline = true;
    // The QR links: each table's token (made at the first read) and the paused tables.
    std::map<std::int64_t, QString> tokens;
    std::set<std::int64_t> paused;
    int rotations = 0;
    std::int64_t nextStationId = 100;
    std::int64_t nextAreaId = 100;
    std::int64_t nextTableId = 1000;
    std::int64_t nextSeatId = 10000;
};

void installRestaurantSettingsRoutes(TenantStandIn &api, std::shared_ptr<RestaurantTenant> tenant);

// The restaurant user's item groups on "/item-groups" (the menu's groups) in front of the back
// office's answer for everyone else.
void routeRestaurantItemGroups(TenantStandIn &api, std::function<bool(const StandInRequest &)> isRestaurant,
                               Json groups);

}  // namespace kelu
