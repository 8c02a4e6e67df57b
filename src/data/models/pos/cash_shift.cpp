/*
 * Reads one cash shift from a server reply through a single field list, using the lenient shift
 * readers for numbers and times. CashShift is never written back to JSON.
 */
#include "data/models/pos/cash_shift.h"

#include "data/models/model_fields.h"
#include "data/models/pos/shift_readers.h"

namespace kelu {

namespace rest {

namespace {

// "is_open" when the reply carries it, else whether "status" is 1.
struct OpenFlag {
    // The key wins over the status: is_open false with status 1 gives a closed shift. Without the
    // key, status 1 means open, and 2 or an unreadable status (read as 0) means closed.
    static void read(const Json &object, const char *key, bool &out) {
        if (jsonHas(object, key)) out = asBool(jsonField(object, key));
        else out = shiftWhole(jsonField(object, "status")) == 1;
    }
};

}  // namespace

#define KELU_REST_CASH_SHIFT_FIELDS(F)                          \
    F(id,              "id", shift_fields::Whole)               \
    F(clientUuid,      "client_uuid")                           \
    F(openedAt,        "opened_at", shift_fields::Time)         \
    F(closedAt,        "closed_at", shift_fields::Time)         \
    F(expectedCash,    "expected_cash", shift_fields::Real)     \
    F(countedCash,     "counted_cash", shift_fields::Real)      \
    F(overShort,       "over_short", shift_fields::Real)        \
    F(isOpen,          "is_open", OpenFlag)                     \
    F(cashAccountName, "cash_account_name")

KELU_REST_FROM_JSON(CashShift, KELU_REST_CASH_SHIFT_FIELDS)

}  // namespace rest

}  // namespace kelu
