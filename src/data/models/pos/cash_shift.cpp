#include "data/models/pos/cash_shift.h"

#include "data/models/pos/shift_readers.h"

namespace rest {

namespace {

std::optional<QString> textOrNull(const Json &value) {
    const std::optional<std::string> text = asStringOrNull(value);
    if (!text) return std::nullopt;
    return QString::fromStdString(*text);
}

}  // namespace

CashShift CashShift::fromJson(const Json &json) {
    CashShift shift;
    shift.id = shiftWhole(jsonField(json, "id"));
    shift.clientUuid = textOrNull(jsonField(json, "client_uuid"));
    shift.openedAt = shiftTime(jsonField(json, "opened_at"));
    shift.closedAt = shiftTime(jsonField(json, "closed_at"));
    shift.expectedCash = shiftRealOrNull(jsonField(json, "expected_cash"));
    shift.countedCash = shiftRealOrNull(jsonField(json, "counted_cash"));
    shift.overShort = shiftRealOrNull(jsonField(json, "over_short"));
    if (jsonHas(json, "is_open")) {
        shift.isOpen = asBool(jsonField(json, "is_open"));
    } else {
        shift.isOpen = shiftWhole(jsonField(json, "status")) == 1;
    }
    shift.cashAccountName = textOrNull(jsonField(json, "cash_account_name"));
    return shift;
}

}  // namespace rest
