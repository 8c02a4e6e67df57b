// One call on a method channel: the method's name and its arguments (null when none).
#pragma once

#include "runner/encodable_value.h"

#include <string>

namespace kelu::runner {

struct MethodCall {
    std::string method;
    EncodableValue arguments;
};

}  // namespace kelu::runner
