// The answer to a method call as the caller receives it.
#pragma once

#include "runner/encodable_value.h"

#include <string>

namespace kelu::runner {

// Holds one answer, with a kind that tells which fields count: the value for success; code,
// message and details for an error; none for not implemented. A default-built reply is already not
// implemented, so one that was never filled in does not read as a success. The static makers set
// the fields of their own kind and leave the others empty.
struct MethodReply {
    enum class Kind { Success, Error, NotImplemented };

    Kind kind = Kind::NotImplemented;
    EncodableValue value;  // Success
    std::string code;      // Error
    std::string message;   // Error
    EncodableValue details;  // Error

    bool isSuccess() const { return kind == Kind::Success; }
    bool isError() const { return kind == Kind::Error; }
    bool isNotImplemented() const { return kind == Kind::NotImplemented; }

    static MethodReply success(EncodableValue value) {
        MethodReply reply;
        reply.kind = Kind::Success;
        reply.value = std::move(value);
        return reply;
    }
    static MethodReply error(std::string code, std::string message, EncodableValue details = {}) {
        MethodReply reply;
        reply.kind = Kind::Error;
        reply.code = std::move(code);
        reply.message = std::move(message);
        reply.details = std::move(details);
        return reply;
    }
    static MethodReply notImplemented() { return MethodReply(); }
};

}  // namespace kelu::runner
