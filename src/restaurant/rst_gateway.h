// RstGateway: the one interface through which restaurant screens send commands and read state.
// LocalRstGateway implements it on the hub; the LAN client implements it on other devices.
#pragma once

#include "restaurant/hub/rst_change.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QMetaType>
#include <QObject>
#include <QString>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>

namespace kelu {

class RstGateway : public QObject {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;
    using QObject::QObject;

    // The command's result data (a replay answers exactly like the first time).
    virtual QCoro::Task<Json> send(QString command, Json payload, std::optional<std::int64_t> expectedVersion = {},
                                   std::optional<QString> idempotencyKey = {}) = 0;
    virtual QCoro::Task<Json> floor() = 0;
    // None when no session has the uuid.
    virtual QCoro::Task<std::optional<Json>> sessionDetail(QString sessionUuid) = 0;
    // None when no order has the uuid.
    virtual QCoro::Task<std::optional<Json>> orderDetail(QString orderUuid) = 0;
    virtual QCoro::Task<Json> openCounterOrders() = 0;
    // Of one station, or of all when none is given.
    virtual QCoro::Task<Json> openTickets(std::optional<std::int64_t> stationId = {}) = 0;
    virtual QCoro::Task<Json> readyQueueNumbers() = 0;
    // QR orders and waiter calls waiting for staff, oldest first.
    virtual QCoro::Task<Json> pendingQrRequests() = 0;
    // The reservations of the local day of `day`, by time.
    virtual QCoro::Task<Json> reservationsOn(QDateTime day) = 0;
    // Delivery orders not cancelled, with their delivery details.
    virtual QCoro::Task<Json> openDeliveries() = 0;
    // Staff with a usable PIN, for computing proofs.
    virtual QCoro::Task<Json> staffWithPin() = 0;
    // A one-use challenge for a PIN proof.
    virtual QCoro::Task<QString> pinChallenge() = 0;

signals:
    void changes(const RstChange &change);
};

}  // namespace kelu
