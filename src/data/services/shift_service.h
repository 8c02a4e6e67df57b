// ShiftService: the device's cash shifts, which live on the server. It asks for the current
// shift when needed and opens and closes shifts by session actions sent in the "sessions" list
// of the POS upload endpoint; it keeps nothing between calls.
//
// Both open and close read the upload's results: an action the server rejected fails with the
// server's message (status 422) and is never reported as done.
#pragma once

#include "data/models/pos/cash_shift.h"
#include "data/models/pos/shift_detail.h"
#include "data/models/pos/shift_summary.h"

#include <QCoro/QCoroTask>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace kelu {

class V2Api;

using ShiftWithSummary = std::pair<rest::CashShift, rest::ShiftSummary>;

class ShiftService {
public:
    // The signed-in cashier's cash account id, or none.
    using CashAccountId = std::function<std::optional<std::int64_t>()>;

    ShiftService(std::shared_ptr<V2Api> v2, CashAccountId cashAccountId);

    // The open shift and its money, or none when no shift is open.
    QCoro::Task<std::optional<ShiftWithSummary>> current();
    QCoro::Task<ShiftWithSummary> open(double openingFloat);
    QCoro::Task<ShiftWithSummary> close(double countedCash);
    QCoro::Task<rest::ShiftDetail> byId(std::int64_t id);

    // The shift and summary JSON of a server session row.
    static Json shiftJsonOf(const Json &session);
    static Json summaryJsonOf(const Json &session);
    static ShiftWithSummary pairOf(const Json &session);

private:
    QCoro::Task<void> _send(Json action, QString fallbackMessage);
    QCoro::Task<std::vector<Json>> _recent(int count);

    std::shared_ptr<V2Api> _v2;
    CashAccountId _cashAccountId;
};

}  // namespace kelu
