// The checks of the field receipt before it asks to post, in their order; the first that fails
// names the refusal. Qt-free.
#pragma once

#include <optional>
#include <string>

namespace kelu::treasury {

enum class FieldReceiptRefusal {
    noCustomer,
    amountUnreadable,   // a text is typed but it reads as no number
    amountNotPositive,
    chequeNumberMissing,
    overAllocated,
};

struct FieldReceiptFacts {
    bool hasCustomer = false;
    bool amountInvalid = false;
    double amount = 0;
    std::string method;  // "cash", "cheque", "transfer"
    std::string chequeNumber;
    bool hasAllocations = false;
    double allocated = 0;
};

std::optional<FieldReceiptRefusal> checkFieldReceipt(const FieldReceiptFacts &facts);

}  // namespace kelu::treasury
