/*
 * Carries out restaurant commands and reads by calling the PIN verifier, the engine and the read
 * models directly. A command passes three steps in a fixed order: the actor callback is asked, the
 * verifier may raise that actor with the payload's approval, and the dispatcher runs the command
 * with the resulting actor and a redacted payload. Reads involve neither the actor nor the
 * dispatcher. The verifier, engine and read models are held by reference and must outlive the
 * gateway; the dispatcher is the one it owns.
 */
#include "restaurant/local_rst_gateway.h"

#include "restaurant/hub/rst_dispatcher.h"
#include "restaurant/hub/rst_engine.h"
#include "restaurant/hub/rst_pin_verifier.h"
#include "restaurant/hub/rst_queries.h"

namespace kelu {

LocalRstGateway::LocalRstGateway(RstPinVerifier &pins, RstEngine &engine, RstQueries &queries, ActorSource actor,
                                 QObject *parent)
    : RstGateway(parent), _pins(pins), _engine(engine), _queries(queries), _actor(std::move(actor)),
      _dispatcher(std::make_unique<RstDispatcher>(engine)) {
    // Signal to signal, with no slot between; Qt ends the connection when either object is
    // destroyed.
    connect(&_engine, &RstEngine::changes, this, &RstGateway::changes);
}

// Defined here because the header only forward-declares RstDispatcher, and unique_ptr needs the
// complete type to delete it.
LocalRstGateway::~LocalRstGateway() = default;

QCoro::Task<RstGateway::Json> LocalRstGateway::send(QString command, Json payload,
                                                    std::optional<std::int64_t> expectedVersion,
                                                    std::optional<QString> idempotencyKey) {
    // Asked anew for each command, so a change of the signed-in actor counts from the next command
    // on.
    RstActor actor = _actor();
    // Copied out before the payload is moved below; stays null when the payload is no object or
    // has no approval.
    Json approval = payload.is_object() && payload.contains("approval") ? payload["approval"] : Json();
    actor = co_await _pins.elevate(std::move(actor), std::move(approval));
    // The proof has done its work; nothing after this point keeps or logs it.
    Json cleaned = RstPinVerifier::redacted(std::move(payload));
    RstResult result = co_await _dispatcher->dispatch(std::move(actor), std::move(command), std::move(cleaned),
                                                      expectedVersion, std::move(idempotencyKey));
    co_return std::move(result.data);
}

QCoro::Task<RstGateway::Json> LocalRstGateway::floor() { return _queries.floor(); }

QCoro::Task<std::optional<RstGateway::Json>> LocalRstGateway::sessionDetail(QString sessionUuid) {
    return _queries.sessionDetail(std::move(sessionUuid));
}

QCoro::Task<std::optional<RstGateway::Json>> LocalRstGateway::orderDetail(QString orderUuid) {
    return _queries.orderDetail(std::move(orderUuid));
}

QCoro::Task<RstGateway::Json> LocalRstGateway::openCounterOrders() { return _queries.openCounterOrders(); }

QCoro::Task<RstGateway::Json> LocalRstGateway::openTickets(std::optional<std::int64_t> stationId) {
    return _queries.openTickets(stationId);
}

QCoro::Task<RstGateway::Json> LocalRstGateway::readyQueueNumbers() { return _queries.readyQueueNumbers(); }

QCoro::Task<RstGateway::Json> LocalRstGateway::pendingQrRequests() { return _engine.pendingQrRequests(); }

QCoro::Task<RstGateway::Json> LocalRstGateway::reservationsOn(QDateTime day) {
    return _engine.reservationsOn(std::move(day));
}

QCoro::Task<RstGateway::Json> LocalRstGateway::openDeliveries() { return _engine.openDeliveries(); }

QCoro::Task<RstGateway::Json> LocalRstGateway::staffWithPin() { return _pins.lockList(); }

QCoro::Task<QString> LocalRstGateway::pinChallenge() {
    // The challenge comes as a plain value rather than a task, so co_return wraps it.
    co_return _pins.challenge();
}

}  // namespace kelu
