#include "runner/host_messenger.h"

#include <QtCore/QMetaObject>
#include <QtCore/QPointer>

#include <memory>

namespace kelu::runner {

void HostMessenger::send(const std::string &channel, std::vector<uint8_t> message,
                         BinaryReply reply) const {
    QMetaObject::invokeMethod(
        &_context,
        [this, channel, message = std::move(message), reply = std::move(reply)]() {
            dispatch(channel, message, reply);
        },
        Qt::QueuedConnection);
}

void HostMessenger::setMessageHandler(const std::string &channel, BinaryMessageHandler handler) {
    if (handler)
        _handlers[channel] = std::move(handler);
    else
        _handlers.erase(channel);
}

void HostMessenger::dispatch(const std::string &channel, const std::vector<uint8_t> &message,
                             BinaryReply reply) const {
    BinaryReply answer = deferred(std::move(reply));
    auto found = _handlers.find(channel);
    if (found == _handlers.end()) {
        answer(nullptr, 0);
        return;
    }
    // A copy: the handler may remove or replace itself while it runs.
    BinaryMessageHandler handler = found->second;
    handler(message.data(), message.size(), std::move(answer));
}

BinaryReply HostMessenger::deferred(BinaryReply reply) const {
    auto pending = std::make_shared<BinaryReply>(std::move(reply));
    QPointer<QObject> context(&_context);
    return [pending, context](const uint8_t *data, size_t size) {
        if (!context || !*pending)
            return;
        BinaryReply callback = std::move(*pending);
        *pending = nullptr;  // one answer only
        std::vector<uint8_t> copy(data, data + size);
        QMetaObject::invokeMethod(
            context.data(), [callback, copy]() { callback(copy.data(), copy.size()); },
            Qt::QueuedConnection);
    };
}

}  // namespace kelu::runner
