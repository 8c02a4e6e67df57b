/*
 * Builds a JSON object key by key. `put` decides whether a single value is left out, trimmed or
 * sent as null; the typed setters turn a missing value into JSON null and leave the rest to it,
 * while `object` stores a nested body directly.
 */
#include "base/json/request_body.h"

#include "base/text/number_text.h"
#include "base/text/trimmed.h"

namespace kelu {

// Only null and blank texts are empty: 0, false, [] and {} count as values and are sent.
bool RequestBody::isEmpty(const Json &value) {
    if (value.is_null()) return true;
    if (value.is_string()) return trimmed(value.get_ref<const std::string &>()).empty();
    return false;
}

RequestBody &RequestBody::put(std::string_view key, Json value, Presence presence) {
    // Judged before the value is changed below; under `always` a blank text goes out as "" and a
    // null stays null.
    const bool empty = isEmpty(value);
    if (empty && presence == Presence::omitEmpty) return *this;
    if (value.is_string()) value = trimmed(value.get_ref<const std::string &>());
    if (empty && presence == Presence::nullEmpty) value = nullptr;
    _json[std::string(key)] = std::move(value);
    return *this;
}

RequestBody &RequestBody::text(std::string_view key, std::string_view value, Presence presence) {
    return put(key, Json(std::string(value)), presence);
}

RequestBody &RequestBody::text(std::string_view key, const std::optional<std::string> &value, Presence presence) {
    return put(key, value ? Json(*value) : Json(), presence);
}

RequestBody &RequestBody::id(std::string_view key, std::optional<std::int64_t> value, Presence presence) {
    return put(key, value ? Json(*value) : Json(), presence);
}

RequestBody &RequestBody::number(std::string_view key, std::optional<double> value, Presence presence,
                                 NumberText asText) {
    Json out;
    if (value) {
        switch (asText) {
        case NumberText::none: out = *value; break;
        case NumberText::amount: out = apiAmount(*value); break;
        case NumberText::qty: out = apiQty(*value); break;
        }
    }
    return put(key, std::move(out), presence);
}

// Does not pass through `put`, so a nested body without keys still goes out as {}.
RequestBody &RequestBody::object(std::string_view key, RequestBody nested) {
    _json[std::string(key)] = nested.take();
    return *this;
}

}  // namespace kelu
