// RestaurantHubPage: the page the restaurant gate opens on the hub till until the floor screen
// is there. It says so and shows what runs: the LAN port the hub serves on, the devices paired
// with it and connected now, and the outbox rows waiting for the cloud or refused by it. It loads
// the status when shown and again on every refresh (F5, or a change the shell reports).
#pragma once

#include "presentation/kit/page.h"

#include <QCoro/QCoroTask>

#include <cstdint>
#include <functional>
#include <optional>

class QLabel;

namespace kelu {

struct RestaurantHubStatus {
    std::optional<int> lanPort;  // none while the LAN server does not listen
    std::int64_t pairedDevices = 0;
    int connectedDevices = 0;
    std::int64_t outboxPending = 0;
    std::int64_t outboxErrors = 0;
};

class RestaurantHubPage : public Page {
    Q_OBJECT
public:
    using StatusSource = std::function<QCoro::Task<RestaurantHubStatus>()>;

    RestaurantHubPage(StatusSource status, std::optional<AppSession> session, QWidget *parent = nullptr);

    const std::optional<RestaurantHubStatus> &shown() const { return _shown; }
    QLabel *portValue() const { return _port; }

private:
    void show(const RestaurantHubStatus &status);

    StatusSource _status;
    std::optional<RestaurantHubStatus> _shown;
    QLabel *_port;
    QLabel *_paired;
    QLabel *_connected;
    QLabel *_pending;
    QLabel *_errors;
};

}  // namespace kelu
