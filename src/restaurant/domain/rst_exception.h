// The restaurant's errors: RstException, the one way a restaurant failure reaches a caller (a
// code in upper case with underscores, an optional message and a details map), and
// InvalidTransition, the refusal of a state machine (reported as "INVALID_TRANSITION").
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <string>

namespace kelu {

class RstException : public std::exception {
public:
    explicit RstException(std::string code, std::optional<std::string> message = {},
                          nlohmann::ordered_json details = nlohmann::ordered_json::object());

    const std::string &code() const { return _code; }
    const std::optional<std::string> &message() const { return _message; }
    const nlohmann::ordered_json &details() const { return _details; }
    // "RstException(CODE: message)", or "RstException(CODE)" without a message.
    std::string toString() const { return _text; }
    const char *what() const noexcept override { return _text.c_str(); }

private:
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
