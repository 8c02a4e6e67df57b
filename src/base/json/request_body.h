// RequestBody: a request body whose keys go out in the order they are put, each with its
// presence rule: always there (a none goes out as null), left out when empty, or null when
// empty. "Empty" is none, or a text that is empty once its blanks are trimmed; texts are sent
// trimmed. Qt-free.
//
//     RequestBody body;
//     body.text("code", code)                        // left out when blank
//         .text("name", name, Presence::always)      // "" when blank
//         .id("area_id", areaId)                     // left out when none
//         .put("credit_limit", limit, Presence::always)  // null for no limit
//         .put("roles", roles);
#pragma once

#include "base/json/json_utils.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelu {

enum class Presence {
    always,     // the key is always there; a none is null
    omitEmpty,  // the key is left out when the value is empty
    nullEmpty,  // the key is always there; an empty value is null
};

class RequestBody {
public:
    RequestBody() = default;

    // A JSON value (null counts as empty; so does a text that is blank).
    RequestBody &put(std::string_view key, Json value, Presence presence = Presence::always);
    // A text, trimmed.
    RequestBody &text(std::string_view key, std::string_view value, Presence presence = Presence::omitEmpty);
    RequestBody &text(std::string_view key, const std::optional<std::string> &value,
                      Presence presence = Presence::omitEmpty);
    RequestBody &text(std::string_view key, const char *value, Presence presence = Presence::omitEmpty) {
        return text(key, std::string_view(value), presence);
    }
    // A record id.
    RequestBody &id(std::string_view key, std::optional<std::int64_t> value, Presence presence = Presence::omitEmpty);
    // A number as a JSON number, or, with `asText`, as the decimal text of apiAmount (money) or
    // apiQty (quantities) the Part's server reads.
    enum class NumberText { none, amount, qty };
    RequestBody &number(std::string_view key, std::optional<double> value, Presence presence = Presence::omitEmpty,
                        NumberText asText = NumberText::none);
    // A nested body under a key (always there).
    RequestBody &object(std::string_view key, RequestBody nested);

    const Json &json() const { return _json; }
    Json take() { return std::move(_json); }

    // Whether a value counts as empty for the presence rules.
    static bool isEmpty(const Json &value);

private:
    Json _json = Json::object();
};

}  // namespace kelu
