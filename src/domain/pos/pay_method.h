// The rules of the payment-method codes ("cash", "card", "cheque", "transfer", "wallet"; other
// codes pass through) and the further tender the extra tender sheet builds from its fields.
// Qt-free.
#pragma once

#include "domain/pos/pos_config.h"
#include "domain/pos/pos_payment.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelu {

struct PayMethod {
    // True unless the code is "card" or "cheque".
    static bool takesCashAccount(const std::string &code);
    static bool needsCheque(const std::string &code) { return code == "cheque"; }
    static bool known(const std::string &code);
    // The methods a further tender may use: the configuration's known codes but cash and card,
    // in its order; "cheque" alone when none is left.
    static std::vector<std::string> extraMethods(const PosConfig &config);
};

// What the extra tender sheet holds when Add is pressed.
struct ExtraTenderFields {
    std::string method;
    std::string amount;  // as typed
    std::string reference;
    std::string fee;
    std::string chequeNumber;
    std::string bankName;
    std::optional<std::string> dueDate;  // "yyyy-MM-dd"
    std::optional<std::int64_t> cashAccountId;
};

enum class ExtraTenderError { none, amountRequired, tooManyDecimals, amountAboveDue, chequeRequired };

struct ExtraTenderBuild {
    ExtraTenderError error = ExtraTenderError::none;
    std::optional<PosPayment> payment;
};

// The tender, or the first failing check: an amount that is no number above 0, one finer than
// the currency's decimals, one above `cap` (what is left to pay), then a cheque without its
// number or due date. An unreadable or zero fee is dropped.
ExtraTenderBuild buildExtraTender(const ExtraTenderFields &fields, const PosConfig &config, int decimals, double cap);

// An amount written with exactly two decimals ("12.50"), or the currency's when it has more
// and the amount needs them.
std::string tenderAmountText(double value, int decimals);

}  // namespace kelu
