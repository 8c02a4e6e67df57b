// Where the making of a new account stands: failed, ready, or neither while it is being made.
#pragma once

#include "base/json/json_utils.h"

namespace kelu {

namespace rest {

struct SignupStatus {
    bool failed = false;
    bool ready = false;

    // Each flag true only for the JSON value true.
    static SignupStatus fromJson(const Json &json);
    bool operator==(const SignupStatus &) const = default;
};

}  // namespace rest

}  // namespace kelu
