// What the restaurant settings screen and the floor-map editor are given: the app's REST client
// with the tenant's base URL, the configuration pull that brings a saved change to the hub, the
// hub's floor read and the local catalog's item groups. The shell fills it from its restaurant
// services.
#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>

namespace kelu {

class ApiClient;

struct RstSettingsDeps {
    std::shared_ptr<ApiClient> client;
    // The tenant's base URL as the preferences hold it; none before the device has an account.
    std::function<std::optional<QString>()> baseUrl;
    // Pulls the restaurant configuration down to the hub (its outcome is not looked at).
    std::function<QCoro::Task<void>()> refreshConfig;
    // The hub's floor ({"areas", "tables"}, the gateway's read).
    std::function<QCoro::Task<nlohmann::ordered_json>()> readFloor;
    // The local catalog's item groups as {"id", "name", "name_en", "name_he"}, by name.
    std::function<QCoro::Task<nlohmann::ordered_json>()> localGroups;
};

}  // namespace kelu
