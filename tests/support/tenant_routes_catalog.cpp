#include "support/tenant_routes_catalog.h"

namespace kelu {

void installCatalogRoutes(TenantStandIn &api, std::shared_ptr<CatalogTenant> tenant) {
    const QString path = QStringLiteral("/api/v2/brands");
    api.route("GET", path, [tenant](const StandInRequest &) {
        if (tenant->listFails) return StandInReply::error(422, QStringLiteral("ERR_VALIDATION"), QStringLiteral("القائمة غير متاحة"));
        return StandInReply::ok(tenant->brands);
    });
    api.route("POST", path, [tenant](const StandInRequest &request) {
        const Json body = request.json();
        tenant->brandBodies.push_back(body);
        Json brand = body;
        brand["id"] = ++tenant->nextId;
        tenant->brands.push_back(brand);
        return StandInReply::ok(brand);
    });
}

}  // namespace kelu
