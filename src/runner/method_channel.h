// A named channel of method calls over a binary messenger, with the standard method codec.
#pragma once

#include "runner/binary_messenger.h"
#include "runner/method_call.h"
#include "runner/method_reply.h"
#include "runner/method_result.h"

#include <functional>
#include <memory>
#include <string>

namespace kelu::runner {

class StandardMethodCodec;

class MethodChannel {
public:
    using MethodCallHandler =
        std::function<void(const MethodCall &call, std::unique_ptr<MethodResult> result)>;

    MethodChannel(BinaryMessenger *messenger, std::string name,
                  const StandardMethodCodec *codec);

    const std::string &name() const { return _name; }

    // Registers the handler with the messenger, which keeps it after this channel object is
    // gone; an empty handler removes it. A call that cannot be decoded is answered with the
    // error "codec".
    void setMethodCallHandler(MethodCallHandler handler) const;

    // Calls a method on the other side; onReply gets the answer once, later. A reply that
    // cannot be decoded arrives as the error "codec".
    void invokeMethod(const std::string &method, EncodableValue arguments,
                      std::function<void(MethodReply)> onReply) const;

private:
    BinaryMessenger *_messenger;
    std::string _name;
    const StandardMethodCodec *_codec;
};

}  // namespace kelu::runner
