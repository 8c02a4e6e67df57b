// The company settings endpoints of the tenant API stand-in: the server settings with their
// schema, the branches, the price lists and warehouses the POS settings pick from, and the
// deletion of the company account. They keep their state in a SettingsTenant that the tests
// read and steer.
//
//     auto tenant = std::make_shared<SettingsTenant>();
//     installSettingsRoutes(api, tenant);
#pragma once

#include "support/tenant_stand_in.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace kelu {

struct SettingsTenant {
    // The reply of GET /settings: "values", "schema" and "locked".
    Json settings = Json{{"values", Json::object()}, {"schema", Json::array()}, {"locked", false}};
    // Every PUT /settings body, in order; a PUT merges its "values" into the settings.
    QList<Json> settingsPuts;
    // Answered instead of the settings when set (GET and PUT).
    std::optional<StandInReply> settingsFailure;

    Json branches = Json::array();
    QList<Json> branchBodies;
    Json priceLists = Json::array();
    Json warehouses = Json::array();
    // Answered instead of the lists when set.
    std::optional<StandInReply> listsFailure;

    // The deletion info and the deletion itself.
    Json deletionInfo = Json{{"can_delete", true}, {"account", "shop"}, {"retention_days", 30}};
    QString password = QStringLiteral("s3cret pass");
    Json deletionReply = Json{{"purge_after", "2027-01-14"}};
    QList<Json> deletionBodies;
};

void installSettingsRoutes(TenantStandIn &api, std::shared_ptr<SettingsTenant> tenant);

}  // namespace kelu
