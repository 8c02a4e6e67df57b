/*
 * Passes commands and reads on to the wrapped gateway, and steps in only when a command is
 * refused. A send goes out once; on an approvable refusal the approver is awaited, and the command
 * goes out a second time with the approval added. There is no third attempt: an error of the
 * second send reaches the caller.
 */
#include "restaurant/approving_gateway.h"

#include "restaurant/domain/rst_exception.h"

#include <QUuid>

namespace kelu {

// The wrapped gateway is kept by reference, so it must outlive this object.
ApprovingGateway::ApprovingGateway(RstGateway &inner, QObject *parent) : RstGateway(parent), _inner(inner) {
    connect(&_inner, &RstGateway::changes, this, &RstGateway::changes);
}

bool ApprovingGateway::approvable(const std::string &code) {
    return code == "NOT_AUTHORIZED" || code == "DISCOUNT_LIMIT_EXCEEDED";
}

QCoro::Task<RstGateway::Json> ApprovingGateway::send(QString command, Json payload,
                                                     std::optional<std::int64_t> expectedVersion,
                                                     std::optional<QString> idempotencyKey) {
    // Fixed before the first send, so that both attempts carry the same key; an empty key counts
    // as none.
    const QString key = idempotencyKey && !idempotencyKey->isEmpty()
                            ? *idempotencyKey
                            : QUuid::createUuid().toString(QUuid::WithoutBraces);
    const bool alreadyApproved = payload.is_object() && payload.contains("approval");
    // Without an approver to ask, or with the approval given already, a refusal is final: the
    // payload goes to the inner gateway as it is, with no copy kept for a second sending.
    if (!_approver || alreadyApproved) {
        Json data = co_await _inner.send(std::move(command), std::move(payload), expectedVersion, key);
        co_return data;
    }
    // The refusal is carried out of the handler because C++ does not allow co_await inside a catch
    // block. Exceptions of other types are not caught and go straight to the caller.
    std::optional<RstException> refusal;
    try {
        // A copy is sent, as the original payload is needed again if an approval follows.
        Json first = payload;
        Json data = co_await _inner.send(command, std::move(first), expectedVersion, key);
        co_return data;
    } catch (const RstException &e) {
        refusal = e;
    }
    if (!approvable(refusal->code())) throw *refusal;
    // Held by value: the approver may outlive a change of the gateway's approver.
    const Approver approver = _approver;
    std::optional<Json> approval = co_await approver(command);
    // Without an approval the caller gets the first refusal, with its own code.
    if (!approval) throw *refusal;
    // A payload that is not an object cannot hold the approval and is replaced by an empty object.
    // As an example, {"a":1} is sent again as {"a":1,"approval":{...}}.
    Json approved = payload.is_object() ? payload : Json::object();
    approved["approval"] = std::move(*approval);
    Json data = co_await _inner.send(command, std::move(approved), expectedVersion, key);
    co_return data;
}

QCoro::Task<RstGateway::Json> ApprovingGateway::floor() { return _inner.floor(); }

QCoro::Task<std::optional<RstGateway::Json>> ApprovingGateway::sessionDetail(QString sessionUuid) {
    return _inner.sessionDetail(std::move(sessionUuid));
}

QCoro::Task<std::optional<RstGateway::Json>> ApprovingGateway::orderDetail(QString orderUuid) {
    return _inner.orderDetail(std::move(orderUuid));
}

QCoro::Task<RstGateway::Json> ApprovingGateway::openCounterOrders() { return _inner.openCounterOrders(); }

QCoro::Task<RstGateway::Json> ApprovingGateway::openTickets(std::optional<std::int64_t> stationId) {
    return _inner.openTickets(stationId);
}

QCoro::Task<RstGateway::Json> ApprovingGateway::readyQueueNumbers() { return _inner.readyQueueNumbers(); }

QCoro::Task<RstGateway::Json> ApprovingGateway::pendingQrRequests() { return _inner.pendingQrRequests(); }

QCoro::Task<RstGateway::Json> ApprovingGateway::reservationsOn(QDateTime day) {
    return _inner.reservationsOn(std::move(day));
}

QCoro::Task<RstGateway::Json> ApprovingGateway::openDeliveries() { return _inner.openDeliveries(); }

QCoro::Task<RstGateway::Json> ApprovingGateway::staffWithPin() { return _inner.staffWithPin(); }

QCoro::Task<QString> ApprovingGateway::pinChallenge() { return _inner.pinChallenge(); }

}  // namespace kelu
