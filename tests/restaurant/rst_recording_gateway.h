// A gateway over another (the hub's own) for screens under test: every command it passes on is
// recorded, and failures can be staged.
#pragma once

#include "restaurant/domain/rst_exception.h"
#include "restaurant/rst_gateway.h"

#include <QCoro/QCoroTask>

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
        if (failingFloorReads > 0) {
            --failingFloorReads;
            throw RstException(RstError::hubUnavailable);
        }
        QCoro::Task<Json> reading = _inner.floor();
        Json out = co_await std::move(reading);
        co_return out;
    }
    QCoro::Task<std::optional<Json>> sessionDetail(QString uuid) override {
        if (failingDetailReads > 0) {
            --failingDetailReads;
            throw RstException(RstError::hubUnavailable);
        }
        QCoro::Task<std::optional<Json>> reading = _inner.sessionDetail(uuid);
        std::optional<Json> out = co_await std::move(reading);
        co_return out;
    }
    QCoro::Task<std::optional<Json>> orderDetail(QString uuid) override {
        if (failingDetailReads > 0) {
            --failingDetailReads;
            throw RstException(RstError::hubUnavailable);
        }
        QCoro::Task<std::optional<Json>> reading = _inner.orderDetail(uuid);
        std::optional<Json> out = co_await std::move(reading);
        co_return out;
    }
    QCoro::Task<Json> openCounterOrders() override { return _inner.openCounterOrders(); }
    QCoro::Task<Json> openTickets(std::optional<std::int64_t> station = {}) override {
        if (failingTicketReads > 0) {
            --failingTicketReads;
            throw RstException(RstError::hubUnavailable);
        }
        QCoro::Task<Json> reading = _inner.openTickets(station);
        Json out = co_await std::move(reading);
        co_return out;
    }
    QCoro::Task<Json> readyQueueNumbers() override {
        if (failingQueueReads > 0) {
            --failingQueueReads;
            throw RstException(RstError::hubUnavailable);
        }
        QCoro::Task<Json> reading = _inner.readyQueueNumbers();
        Json out = co_await std::move(reading);
        co_return out;
    }
    QCoro::Task<Json> pendingQrRequests() override {
        if (failingQrReads > 0) {
            --failingQrReads;
            throw RstException(RstError::hubUnavailable);
        }
        QCoro::Task<Json> reading = _inner.pendingQrRequests();
        Json out = co_await std::move(reading);
        co_return out;
    }
    QCoro::Task<Json> reservationsOn(QDateTime day) override {
        if (failingReservationReads > 0) {
            --failingReservationReads;
            throw RstException(RstError::hubUnavailable);
        }
        QCoro::Task<Json> reading = _inner.reservationsOn(day);
        Json out = co_await std::move(reading);
        co_return out;
    }
    QCoro::Task<Json> openDeliveries() override {
        if (failingDeliveryReads > 0) {
            --failingDeliveryReads;
            throw RstException(RstError::hubUnavailable, std::string("hub gone"));
        }
        QCoro::Task<Json> reading = _inner.openDeliveries();
        Json out = co_await std::move(reading);
        co_return out;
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
    RstGateway &_inner;
};

}  // namespace kelu
