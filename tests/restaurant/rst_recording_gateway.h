// A gateway over another (the hub's own) for screens under test: every command it passes on is
// recorded, and failures can be staged.
#pragma once

#include "restaurant/domain/rst_exception.h"
#include "restaurant/rst_gateway.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <vector>

namespace kelu {

// The hub's gateway as a device sees it, with every command recorded (name, payload, key) and
// failures to stage: the next sends fail with HUB_UNAVAILABLE, and so do the next reads of the
// deliveries, the reservations, the QR requests, the kitchen tickets, the ready numbers, the floor
// or a session's or an order's detail.
class RstRecordingGateway : public RstGateway {
public:
    struct Sent {
        QString command;
        Json payload;
        std::optional<std::int64_t> version;
        QString key;
    };
    explicit RstRecordingGateway(RstGateway &inner) : _inner(inner) {
        connect(&inner, &RstGateway::changes, this, &RstGateway::changes);
    }
    std::vector<Sent> sent;
    int unreachableSends = 0;
    int failingDeliveryReads = 0;
    int failingReservationReads = 0;
    int failingQrReads = 0;
    int failingTicketReads = 0;
    int failingFloorReads = 0;
    int failingQueueReads = 0;
    // A session's or an order's detail.
    int failingDetailReads = 0;

    QCoro::Task<Json> send(QString command, Json payload, std::optional<std::int64_t> expectedVersion = {},
                           std::optional<QString> idempotencyKey = {}) override {
        sent.push_back({command, payload, expectedVersion, idempotencyKey.value_or(QString())});
        if (unreachableSends > 0) {
            --unreachableSends;
            throw RstException(RstError::hubUnavailable);
        }
        QCoro::Task<Json> sending = _inner.send(command, payload, expectedVersion, idempotencyKey);
        Json out = co_await std::move(sending);
        co_return out;
    }
    QCoro::Task<Json> floor() override {
        return unlessFailing<Json>(failingFloorReads, [this] { return _inner.floor(); });
    }
    QCoro::Task<std::optional<Json>> sessionDetail(QString uuid) override {
        return unlessFailing<std::optional<Json>>(failingDetailReads, [this, uuid] { return _inner.sessionDetail(uuid); });
    }
    QCoro::Task<std::optional<Json>> orderDetail(QString uuid) override {
        return unlessFailing<std::optional<Json>>(failingDetailReads, [this, uuid] { return _inner.orderDetail(uuid); });
    }
    QCoro::Task<Json> openCounterOrders() override { return _inner.openCounterOrders(); }
    QCoro::Task<Json> openTickets(std::optional<std::int64_t> station = {}) override {
        return unlessFailing<Json>(failingTicketReads, [this, station] { return _inner.openTickets(station); });
    }
    QCoro::Task<Json> readyQueueNumbers() override {
        return unlessFailing<Json>(failingQueueReads, [this] { return _inner.readyQueueNumbers(); });
    }
    QCoro::Task<Json> pendingQrRequests() override {
        return unlessFailing<Json>(failingQrReads, [this] { return _inner.pendingQrRequests(); });
    }
    QCoro::Task<Json> reservationsOn(QDateTime day) override {
        return unlessFailing<Json>(failingReservationReads, [this, day] { return _inner.reservationsOn(day); });
    }
    QCoro::Task<Json> openDeliveries() override {
        return unlessFailing<Json>(failingDeliveryReads, [this] { return _inner.openDeliveries(); }, "hub gone");
    }
    QCoro::Task<Json> staffWithPin() override { return _inner.staffWithPin(); }
    QCoro::Task<QString> pinChallenge() override { return _inner.pinChallenge(); }

    // The sends of one command, in order.
    std::vector<Sent> of(const char *command) const {
        std::vector<Sent> out;
        for (const Sent &s : sent)
            if (s.command == QLatin1String(command)) out.push_back(s);
        return out;
    }

private:
    // The read, unless a failure is staged for it: then HUB_UNAVAILABLE (with `message` when given),
    // and the read is never asked of the hub.
    template <typename T>
    static QCoro::Task<T> unlessFailing(int &failing, std::function<QCoro::Task<T>()> read, const char *message = nullptr) {
        if (failing > 0) {
            --failing;
            if (message) throw RstException(RstError::hubUnavailable, std::string(message));
            throw RstException(RstError::hubUnavailable);
        }
        QCoro::Task<T> reading = read();
        T out = co_await std::move(reading);
        co_return out;
    }

    RstGateway &_inner;
};

}  // namespace kelu
