// What the desk screens (reservations, deliveries, the QR inbox, the restaurant reports and the
// live monitor) are given: the device's gateway, the acting staff member, whether this device is
// the hub, and for the cloud screens the HTTP client, the tenant's base URL and the store's
// currency symbol. The shell fills it from its restaurant services.
#pragma once

#include "restaurant/domain/rst_actor.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace kelu {

class ApiClient;
class ApprovingGateway;

struct RstDeskDeps {
    ApprovingGateway *gateway = nullptr;
    // The acting staff member, asked at every use.
    std::function<RstActor()> actor;
    // True on the hub till, false on a LAN terminal.
    bool hub = true;
    std::shared_ptr<ApiClient> api;
    // The preference "base_url"; none when no account is linked to the device.
    std::function<std::optional<QString>()> baseUrl;
    std::function<QString()> currency;
    // The current time; none: the system clock.
    std::function<QDateTime()> now;

    QDateTime currentTime() const { return now ? now() : QDateTime::currentDateTime(); }
    bool can(const char *permission) const { return actor && actor().can(permission); }
};

}  // namespace kelu
