// JsonObjectBuilder: an ordered JSON object made member by member with its room taken once. Each
// member is appended as given: without the search for an equal key that operator[] makes, and
// without the copies a growing object makes of the members it holds already (its pairs have a
// const key, so the vector under it copies them, values and all, each time it grows). The caller
// names each key once; the members keep the order they were added in.
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <utility>

namespace kelu {

class JsonObjectBuilder {
public:
    using Json = nlohmann::ordered_json;

    explicit JsonObjectBuilder(std::size_t members) : _object(Json::object()) {
        _object.get_ref<Json::object_t &>().reserve(members);
    }

    template <typename Value> JsonObjectBuilder &add(const char *key, Value &&value) {
        _object.get_ref<Json::object_t &>().emplace_back(key, Json(std::forward<Value>(value)));
        return *this;
    }

    Json take() { return std::move(_object); }

private:
    Json _object;
};

}  // namespace kelu
