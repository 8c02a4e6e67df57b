// LocalRstGateway: the gateway of the hub's own screens. A command takes the actor signed in on
// the hub, raised by a manager's PIN approval in the payload when there is one, and goes to the
// dispatcher with the approval's proof removed; reads go straight to the read models; every
// event of the engine becomes a change notice.
#pragma once

#include "restaurant/rst_gateway.h"
#include "restaurant/domain/rst_actor.h"

#include <functional>
#include <memory>

namespace kelu {

class RstEngine;
class RstDispatcher;
class RstPinVerifier;
class RstQueries;

class LocalRstGateway : public RstGateway {
    Q_OBJECT
public:
    using ActorSource = std::function<RstActor()>;

    // The PIN verifier is the hub's one shared verifier.
    LocalRstGateway(RstPinVerifier &pins, RstEngine &engine, RstQueries &queries, ActorSource actor,
                    QObject *parent = nullptr);
    ~LocalRstGateway() override;

    QCoro::Task<Json> send(QString command, Json payload, std::optional<std::int64_t> expectedVersion = {},
                           std::optional<QString> idempotencyKey = {}) override;
    QCoro::Task<Json> floor() override;
    QCoro::Task<std::optional<Json>> sessionDetail(QString sessionUuid) override;
    QCoro::Task<std::optional<Json>> orderDetail(QString orderUuid) override;
    QCoro::Task<Json> openCounterOrders() override;
    QCoro::Task<Json> openTickets(std::optional<std::int64_t> stationId = {}) override;
    QCoro::Task<Json> readyQueueNumbers() override;
    QCoro::Task<Json> pendingQrRequests() override;
    QCoro::Task<Json> reservationsOn(QDateTime day) override;
    QCoro::Task<Json> openDeliveries() override;
    QCoro::Task<Json> staffWithPin() override;
    QCoro::Task<QString> pinChallenge() override;

private:
    RstPinVerifier &_pins;
    RstEngine &_engine;
    RstQueries &_queries;
    ActorSource _actor;
    std::unique_ptr<RstDispatcher> _dispatcher;
};

}  // namespace kelu
