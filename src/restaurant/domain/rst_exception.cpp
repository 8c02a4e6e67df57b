/*
 * Builds the restaurant exceptions and composes their text once, at construction. A known code and
 * a code received as a string both end in the same private-style constructor, which sets every
 * field.
 */
#include "restaurant/domain/rst_exception.h"

namespace kelu {

RstException::RstException(RstError code, std::optional<std::string> message, nlohmann::ordered_json details)
    : RstException(code, std::string(rstErrorWire(code)), std::move(message), std::move(details)) {}

RstException RstException::fromWire(std::string code, std::optional<std::string> message,
                                     nlohmann::ordered_json details) {
    // Looked up before code is moved from. An unknown string is kept as it came, with no RstError.
    const std::optional<RstError> known = rstErrorOfWire(code);
    return RstException(known, std::move(code), std::move(message), std::move(details));
}

RstException::RstException(std::optional<RstError> error, std::string code, std::optional<std::string> message,
                           nlohmann::ordered_json details)
    : _error(error), _code(std::move(code)), _message(std::move(message)),
      _details(details.is_object() ? std::move(details) : nlohmann::ordered_json::object()) {
    _text = "RstException(" + _code + (_message ? ": " + *_message : std::string()) + ")";
}

InvalidTransition::InvalidTransition(std::string entity, std::optional<std::string> from, std::string action)
    : _entity(std::move(entity)), _from(std::move(from)), _action(std::move(action)) {
    // An absent from state is written as "null".
    _text = "InvalidTransition(" + _entity + ": " + _from.value_or("null") + " --" + _action + "-->)";
}

}  // namespace kelu
