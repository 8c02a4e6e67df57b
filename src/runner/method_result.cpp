/*
 * Answers one method call through a reply callback that doubles as the "still pending" flag. The
 * public answers do nothing once _reply is empty; otherwise they pass an envelope to send, which
 * empties it.
 */
#include "runner/method_result.h"

#include "runner/standard_method_codec.h"

namespace kelu::runner {

MethodResult::MethodResult(const StandardMethodCodec *codec, BinaryReply reply)
    : _codec(codec), _reply(std::move(reply)) {}

MethodResult::~MethodResult() {
    if (_reply)
        notImplemented();
}

void MethodResult::success(const EncodableValue &result) {
    if (_reply)
        send(_codec->encodeSuccessEnvelope(result));
}

void MethodResult::error(const std::string &code, const std::string &message,
                         const EncodableValue &details) {
    if (_reply)
        send(_codec->encodeErrorEnvelope(code, message, details));
}

void MethodResult::notImplemented() {
    // Zero bytes, the same answer that a channel without a handler gives.
    if (_reply)
        send({});
}

void MethodResult::send(const std::vector<uint8_t> &envelope) {
    // Taken out first: the answer is given once even if the reply re-enters this result.
    BinaryReply reply = std::move(_reply);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly for the
    // checks on _reply.
    _reply = nullptr;
    reply(envelope.data(), envelope.size());
}

}  // namespace kelu::runner
