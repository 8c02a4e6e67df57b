// Method calls and their replies over StandardMessageCodec.
//
// A call is the method name (a string value) followed by the arguments value. A reply is an
// envelope: byte 0 and the result value, or byte 1, the error code, the message (string or null)
// and the details value. An empty reply means the method is not implemented.
#pragma once

#include "runner/method_call.h"
#include "runner/method_reply.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kelu::runner {

class StandardMethodCodec {
public:
    static const StandardMethodCodec &instance();

    std::vector<uint8_t> encodeMethodCall(const MethodCall &call) const;
    // Throws CodecError.
    MethodCall decodeMethodCall(const uint8_t *data, size_t size) const;

    std::vector<uint8_t> encodeSuccessEnvelope(const EncodableValue &result) const;
    std::vector<uint8_t> encodeErrorEnvelope(const std::string &code, const std::string &message,
                                             const EncodableValue &details) const;
    // Throws CodecError.
    MethodReply decodeEnvelope(const uint8_t *data, size_t size) const;
};

}  // namespace kelu::runner
