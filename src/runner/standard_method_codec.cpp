/*
 * Frames method calls and replies as runs of encoded values, with a leading kind byte on a reply.
 * Decoding runs one Reader over the bytes in the order they were written and throws CodecError on
 * a wrong type or leftover bytes. The codec holds no state, so a single shared instance is enough.
 */
#include "runner/standard_method_codec.h"

#include "runner/standard_message_codec.h"

namespace kelu::runner {

namespace {
constexpr uint8_t kSuccessEnvelope = 0;
constexpr uint8_t kErrorEnvelope = 1;
}  // namespace

const StandardMethodCodec &StandardMethodCodec::instance() {
    static const StandardMethodCodec codec;
    return codec;
}

std::vector<uint8_t> StandardMethodCodec::encodeMethodCall(const MethodCall &call) const {
    std::vector<uint8_t> out;
    StandardMessageCodec::writeValue(out, EncodableValue(call.method));
    // Null arguments are written too, as one zero byte.
    StandardMessageCodec::writeValue(out, call.arguments);
    return out;
}

MethodCall StandardMethodCodec::decodeMethodCall(const uint8_t *data, size_t size) const {
    StandardMessageCodec::Reader reader(data, size);
    EncodableValue name = reader.readValue();
    auto *method = name.getIf<std::string>();
    if (!method)
        throw CodecError("method name is not a string");
    // The pointer leads into name, which is not used again, so its string can be moved out.
    MethodCall call{std::move(*method), {}};
    // A message that ends after the name is accepted; the arguments then keep their default value.
    if (!reader.atEnd())
        call.arguments = reader.readValue();
    if (!reader.atEnd())
        throw CodecError("stray bytes after the method call");
    return call;
}

std::vector<uint8_t> StandardMethodCodec::encodeSuccessEnvelope(const EncodableValue &result) const {
    std::vector<uint8_t> out{kSuccessEnvelope};
    StandardMessageCodec::writeValue(out, result);
    return out;
}

std::vector<uint8_t> StandardMethodCodec::encodeErrorEnvelope(const std::string &code,
                                                              const std::string &message,
                                                              const EncodableValue &details) const {
    std::vector<uint8_t> out{kErrorEnvelope};
    StandardMessageCodec::writeValue(out, EncodableValue(code));
    StandardMessageCodec::writeValue(out, EncodableValue(message));
    StandardMessageCodec::writeValue(out, details);
    return out;
}

MethodReply StandardMethodCodec::decodeEnvelope(const uint8_t *data, size_t size) const {
    // Tested first because readByte would throw on an empty buffer. The data pointer is not
    // touched, so it may be null, as in the reply PluginMessenger gives when a send fails.
    if (size == 0)
        return MethodReply::notImplemented();
    StandardMessageCodec::Reader reader(data, size);
    const uint8_t kind = reader.readByte();
    MethodReply reply;
    if (kind == kSuccessEnvelope) {
        reply = MethodReply::success(reader.readValue());
    } else if (kind == kErrorEnvelope) {
        // Three separate reads keep the wire order: code, message, details.
        EncodableValue code = reader.readValue();
        EncodableValue message = reader.readValue();
        EncodableValue details = reader.readValue();
        auto *codeText = code.getIf<std::string>();
        if (!codeText)
            throw CodecError("error code is not a string");
        auto *messageText = message.getIf<std::string>();
        if (!messageText && !message.isNull())
            throw CodecError("error message is not a string");
        // A null message becomes an empty string, so the two cannot be told apart in the reply.
        reply = MethodReply::error(std::move(*codeText), messageText ? *messageText : std::string(),
                                   std::move(details));
    } else {
        throw CodecError("unknown reply envelope");
    }
    if (!reader.atEnd())
        throw CodecError("stray bytes after the reply");
    return reply;
}

}  // namespace kelu::runner
