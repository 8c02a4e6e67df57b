// The pending answer of one method call: success, error or not implemented, exactly once.
#pragma once

#include "runner/binary_messenger.h"
#include "runner/encodable_value.h"

#include <string>

namespace kelu::runner {

class StandardMethodCodec;

class MethodResult {
public:
    MethodResult(const StandardMethodCodec *codec, BinaryReply reply);
    // A result dropped without an answer answers "not implemented", so that the caller is not
    // left waiting for ever.
    ~MethodResult();
    MethodResult(const MethodResult &) = delete;
    MethodResult &operator=(const MethodResult &) = delete;

    void success(const EncodableValue &result = {});
    void error(const std::string &code, const std::string &message,
               const EncodableValue &details = {});
    void notImplemented();

    bool answered() const { return !_reply; }

private:
    void send(const std::vector<uint8_t> &envelope);

    const StandardMethodCodec *_codec;
    BinaryReply _reply;
};

}  // namespace kelu::runner
