#include "data/models/signup/signup_status.h"

namespace kelu {

namespace rest {

namespace {

bool isTrue(const Json &value) { return value.is_boolean() && value.get<bool>(); }

}  // namespace

SignupStatus SignupStatus::fromJson(const Json &json) {
    SignupStatus status;
    status.failed = isTrue(jsonField(json, "failed"));
    status.ready = isTrue(jsonField(json, "ready"));
    return status;
}

}  // namespace rest

}  // namespace kelu
