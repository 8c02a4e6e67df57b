// Checks shared by the REST model tests.
#pragma once

#include "base/json/json_utils.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace kelu {

namespace rest {

// Failure messages show a REST model as its JSON.
template <typename Model>
auto operator<<(std::ostream &out, const Model &model) -> decltype(model.toJson(), out) {
    return out << model.toJson().dump();
}

}  // namespace rest

// Reading the JSON text and writing the model again gives the same text: the same keys in the
// same order and the same number kinds (12 stays 12, 12.0 stays 12.0).
template <typename Model>
void expectRoundTrip(const char *jsonText) {
    const Json source = Json::parse(jsonText);
    EXPECT_EQ(Model::fromJson(source).toJson().dump(), source.dump());
}

// The model read from an empty object, written again.
template <typename Model>
std::string defaultsText() {
    return Model::fromJson(Json::object()).toJson().dump();
}

inline std::string compact(const char *jsonText) { return Json::parse(jsonText).dump(); }

}  // namespace kelu
