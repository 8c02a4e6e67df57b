/*
 * Translates between method calls and the raw bytes that a messenger carries. setMethodCallHandler
 * wraps a handler so that it gets a decoded call and a MethodResult to answer through;
 * invokeMethod encodes a call and decodes the envelope that comes back. The lambdas capture the
 * codec pointer and not the channel, so the channel may be short-lived, but the codec must outlive
 * registrations and pending calls.
 */
#include "runner/method_channel.h"

#include "runner/standard_message_codec.h"
#include "runner/standard_method_codec.h"

namespace kelu::runner {

MethodChannel::MethodChannel(BinaryMessenger *messenger, std::string name,
                             const StandardMethodCodec *codec)
    : _messenger(messenger), _name(std::move(name)), _codec(codec) {}

void MethodChannel::setMethodCallHandler(MethodCallHandler handler) const {
    if (!handler) {
        _messenger->setMessageHandler(_name, nullptr);
        return;
    }
    const StandardMethodCodec *codec = _codec;
    _messenger->setMessageHandler(
        _name, [codec, handler = std::move(handler)](const uint8_t *message, size_t size,
                                                     BinaryReply reply) {
            MethodCall call;
            try {
                call = codec->decodeMethodCall(message, size);
            } catch (const CodecError &e) {
                // No MethodResult exists yet on this path, so the error envelope is sent through
                // the raw reply.
                const auto envelope = codec->encodeErrorEnvelope("codec", e.what(), {});
                reply(envelope.data(), envelope.size());
                return;
            }
            // The result now owns the reply; if the handler drops it unanswered, its destructor
            // still answers.
            handler(call, std::make_unique<MethodResult>(codec, std::move(reply)));
        });
}

void MethodChannel::invokeMethod(const std::string &method, EncodableValue arguments,
                                 std::function<void(MethodReply)> onReply) const {
    const StandardMethodCodec *codec = _codec;
    _messenger->send(_name, codec->encodeMethodCall({method, std::move(arguments)}),
                     [codec, onReply = std::move(onReply)](const uint8_t *reply, size_t size) {
                         if (!onReply)
                             return;
                         // Declared outside the try so that onReply runs after it: a CodecError
                         // thrown by onReply itself is not mistaken for a bad reply, which would
                         // call onReply a second time.
                         MethodReply decoded;
                         try {
                             decoded = codec->decodeEnvelope(reply, size);
                         } catch (const CodecError &e) {
                             decoded = MethodReply::error("codec", e.what());
                         }
                         onReply(std::move(decoded));
                     });
}

}  // namespace kelu::runner
