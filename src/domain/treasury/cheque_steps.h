// The steps a cheque can take next, by its status, whatever its direction: a cheque in hand is
// deposited, collected or returned; a deposited one collected or returned; an issued one
// presented; a presented one cleared or returned; a returned one deposited again. Any other
// status (cleared, collected, cancelled...) takes no step. Which steps a person is offered
// follows the update right, and "return" also the return right. A deposit names the bank it goes
// to; a collection or a clearing may name one; the other steps name none. Qt-free.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kelu {

// The steps of a status, in the order they are offered.
std::vector<std::string> chequeSteps(std::string_view status);

// The steps offered to a person: none without the update right, "return" only with the return
// right.
std::vector<std::string> offeredChequeSteps(std::string_view status, bool mayUpdate, bool mayReturn);

enum class ChequeBank { none, optional, required };
ChequeBank chequeBankNeed(std::string_view step);

}  // namespace kelu
