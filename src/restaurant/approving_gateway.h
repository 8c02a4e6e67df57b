// ApprovingGateway: the gateway every restaurant screen holds. It wraps the device's own gateway
// (LocalRstGateway on the hub, LanHubClient elsewhere) and adds the manager's approval: when the
// hub refuses a command with NOT_AUTHORIZED or DISCOUNT_LIMIT_EXCEEDED and an approver is set, it
// asks the approver once and sends the same command again, under the same idempotency key and
// expected version, with the approval map under "approval" in a copy of the payload. The approval
// lives only in that copy: nothing here keeps it for the next command.
//
// Reads and the change stream pass straight to the wrapped gateway; a read is never approved.
#pragma once

#include "restaurant/rst_gateway.h"

#include <functional>

namespace kelu {

class ApprovingGateway : public RstGateway {
    Q_OBJECT
public:
    // Given the refused command's name, the approval map {"user_id", "pin_proof", "challenge"},
    // or none when no approval was given (cancelled, nobody to ask, screen gone).
    using Approver = std::function<QCoro::Task<std::optional<Json>>(QString command)>;

    explicit ApprovingGateway(RstGateway &inner, QObject *parent = nullptr);

    RstGateway &inner() const { return _inner; }
    // The floor screen sets it when it starts; it is never cleared.
    void setApprover(Approver approver) { _approver = std::move(approver); }
    bool hasApprover() const { return static_cast<bool>(_approver); }

    // Without a key, one new UUID serves the first send and the resend.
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

    // Whether a refusal with this code may be lifted by a manager's approval.
    static bool approvable(const std::string &code);

private:
    RstGateway &_inner;
    Approver _approver;
};

}  // namespace kelu
