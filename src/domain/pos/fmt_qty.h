// The quantity text of carts, the payment summary and the invoice detail sheet: a whole number
// without decimals, otherwise at most three decimals without trailing zeros. Qt-free.
#pragma once

#include <string>

namespace kelu {

std::string fmtQty(double quantity);

}  // namespace kelu
