// Round trips of the REST models: a reply read by fromJson and written by toJson must give the
// same JSON text back, keys in the same order and 12 still told from 12.0.
//
//     expectRoundTrips({{"warehouse", roundTripOf<rest::Warehouse>, R"({"id":1,...})"}});
#pragma once

#include "base/json/json_utils.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace kelu {

struct RoundTripCase {
    const char *name;
    std::function<Json(const Json &)> roundTrip;
    // The JSON as toJson writes it.
    const char *json;
};

template <typename Model>
Json roundTripOf(const Json &json) {
    return Model::fromJson(json).toJson();
}

inline void expectRoundTrips(const std::vector<RoundTripCase> &cases) {
    for (const RoundTripCase &row : cases) {
        SCOPED_TRACE(row.name);
        const Json original = Json::parse(row.json);
        EXPECT_EQ(row.roundTrip(original).dump(), original.dump());
    }
}

}  // namespace kelu
