// The restaurant's errors: RstException, the one way a restaurant failure reaches a caller (a
// code of the table RstError, an optional message and a details map), and InvalidTransition,
// the refusal of a state machine (reported as "INVALID_TRANSITION").
#pragma once

#include "restaurant/domain/rst_error.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <string>

namespace kelu {

class RstException : public std::exception {
public:
    explicit RstException(RstError code, std::optional<std::string> message = {},
                          nlohmann::ordered_json details = nlohmann::ordered_json::object());
    // A failure a peer reported, re-thrown here with its wire code as it came, which need not
    // be a code this program knows.
    static RstException fromWire(std::string code, std::optional<std::string> message = {},
                                 nlohmann::ordered_json details = nlohmann::ordered_json::object());

    // The wire string of the code ("PIN_LOCKED").
    const std::string &code() const { return _code; }
    // The code; none for a peer's code that is not in the table.
    std::optional<RstError> error() const { return _error; }
    bool is(RstError code) const { return _error == code; }
    const std::optional<std::string> &message() const { return _message; }
    const nlohmann::ordered_json &details() const { return _details; }
    // "RstException(CODE: message)", or "RstException(CODE)" without a message.
    std::string toString() const { return _text; }
    const char *what() const noexcept override { return _text.c_str(); }

private:
    RstException(std::optional<RstError> error, std::string code, std::optional<std::string> message,
                 nlohmann::ordered_json details);

    std::optional<RstError> _error;
    std::string _code;
    std::optional<std::string> _message;
    nlohmann::ordered_json _details;
    std::string _text;
};

class InvalidTransition : public std::exception {
public:
    InvalidTransition(std::string entity, std::optional<std::string> from, std::string action);

    const std::string &entity() const { return _entity; }
    const std::optional<std::string> &from() const { return _from; }
    const std::string &action() const { return _action; }
    // "InvalidTransition(session: CLOSED --ORDER_ADDED-->)", a missing state written as null.
    std::string toString() const { return _text; }
    const char *what() const noexcept override { return _text.c_str(); }

private:
    std::string _entity;
    std::optional<std::string> _from;
    std::string _action;
    std::string _text;
};

}  // namespace kelu
