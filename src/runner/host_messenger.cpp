/*
 * Delivers messages and their answers as queued events on a context object that the messenger
 * owns. send queues a dispatch, dispatch looks the handler up at delivery time and gives it a
 * reply wrapped by deferred, and that wrapper queues the sender's callback in turn. A handler set
 * after send but before the event runs therefore still receives the message.
 */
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

BinaryMessageHandler HostMessenger::handler(const std::string &channel) const {
    auto found = _handlers.find(channel);
    return found == _handlers.end() ? BinaryMessageHandler() : found->second;
}

void HostMessenger::dispatch(const std::string &channel, const std::vector<uint8_t> &message,
                             BinaryReply reply) const {
    BinaryReply answer = deferred(std::move(reply));
    // A copy: the handler may remove or replace itself while it runs.
    BinaryMessageHandler found = handler(channel);
    if (!found) {
        // Goes through the deferred wrapper too, so a missing handler is also reported from the
        // event loop.
        answer(nullptr, 0);
        return;
    }
    found(message.data(), message.size(), std::move(answer));
}

BinaryReply HostMessenger::deferred(BinaryReply reply) const {
    // Shared by all copies of the returned function, so that an answer through one copy uses up
    // the others.
    auto pending = std::make_shared<BinaryReply>(std::move(reply));
    QPointer<QObject> context(&_context);
    return [pending, context](const uint8_t *data, size_t size) {
        if (!context || !*pending)
            return;
        BinaryReply callback = std::move(*pending);
        *pending = nullptr;  // one answer only
        // The answering side's buffer need not outlive this call, while the callback runs later. A
        // null pointer with size 0 gives an empty vector.
        std::vector<uint8_t> copy(data, data + size);
        QMetaObject::invokeMethod(
            context.data(), [callback, copy]() { callback(copy.data(), copy.size()); },
            Qt::QueuedConnection);
    };
}

}  // namespace kelu::runner
