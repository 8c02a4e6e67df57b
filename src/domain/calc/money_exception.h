// The one failure of exact money arithmetic: mixed currencies, unreadable amounts, division by
// zero, unknown currency codes and allocation weights that do not sum to a positive number.
#pragma once

#include <stdexcept>
#include <string>

namespace kelu {

class MoneyException : public std::runtime_error {
public:
    explicit MoneyException(std::string message)
        : std::runtime_error("MoneyException: " + message), _message(std::move(message)) {}

    // The message alone; what() is the text form "MoneyException: <message>".
    const std::string &message() const noexcept { return _message; }

private:
    std::string _message;
};

}  // namespace kelu
