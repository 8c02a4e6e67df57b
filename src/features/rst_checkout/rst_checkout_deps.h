// What the checkout screen is given: the bill it takes the payment of (a table session's or a
// counter order's), the device's gateway, the acting staff member, and the device's settings and
// parts it reads. The shell fills it from its restaurant services; the hub's own parts (the shift
// banner and its flow) are absent on a LAN terminal.
#pragma once

#include "restaurant/domain/rst_actor.h"
#include "restaurant/shift/rst_shift_state.h"

#include "core/utils/observable.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace kelu {

class ApprovingGateway;

// The bill: a table session's when the session uuid is given, else the counter order's.
struct RstCheckoutTarget {
    std::optional<QString> sessionUuid;
    std::optional<QString> orderUuid;
    // The table's or order's label, shown after the screen's title.
    QString title;
};

// A customer the bill is put on, as the picker answers it: none for the walk-in customer.
struct RstCheckoutCustomer {
    std::optional<std::int64_t> partyId;
    std::optional<QString> name;
};

// Whether a sale on the customer's account of `amount` stays within the customer's credit.
enum class RstCreditVerdict { ok, warn, block };
struct RstCreditCheck {
    RstCreditVerdict verdict = RstCreditVerdict::ok;
    // The customer's name as the local customers know it (empty when not found).
    QString name;
};

struct RstCheckoutDeps {
    ApprovingGateway *gateway = nullptr;
    // The acting staff member, asked at every use.
    std::function<RstActor()> actor;
    // The store's currency symbol ("" when none) and the device's auto print setting.
    std::function<QString()> currency;
    std::function<bool()> autoPrint;
    // The hub's cash shift: the banner follows the state, the refresh asks the watch again and the
    // flow opens a shift. Null on a LAN terminal.
    const Observable<RstShiftState> *shiftState = nullptr;
    std::function<void()> refreshShift;
    std::function<QCoro::Task<void>(QWidget *context)> openShift;
    // The customer picker over the device's customers: none when dismissed, a customer (or the
    // walk-in customer, for a removal) when chosen. Absent: the bill's customer is not changed here.
    std::function<QCoro::Task<std::optional<RstCheckoutCustomer>>(QWidget *host, bool hasCustomer)> pickCustomer;
    // The credit check of a close on the customer's account. Absent: every close on account is ok.
    std::function<QCoro::Task<RstCreditCheck>(std::int64_t partyId, double amount)> creditCheck;
};

}  // namespace kelu
