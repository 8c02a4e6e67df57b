// The checks a fund transfer passes before it is sent, after its amounts were read: both cash
// accounts chosen, two different accounts, and, between accounts of different currencies, an
// amount received in the target's currency above zero. Qt-free.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kelu {

enum class TransferRefusal { none, chooseBoth, sameAccount, receivedMissing };

struct TransferChoice {
    std::optional<std::int64_t> fromId;
    std::optional<std::int64_t> toId;
    // The currencies of the chosen accounts; none when an id names no offered account.
    std::optional<std::string> fromCurrency;
    std::optional<std::string> toCurrency;
    // The received amount as read (0 when the text is no number).
    double received = 0;
};

// Both accounts are offered ones and their currencies differ.
bool crossCurrency(const TransferChoice &choice);
TransferRefusal transferRefusal(const TransferChoice &choice);

}  // namespace kelu
