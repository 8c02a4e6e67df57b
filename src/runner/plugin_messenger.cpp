/*
 * Carries channel messages between C++ handlers and the runner's function table, whose callbacks
 * are plain functions with a void pointer beside them. An outgoing reply travels as a heap object
 * that is freed once it has been called. An incoming message finds its handler through an entry
 * owned by _handlers, whose address the runner holds.
 */
#include "runner/plugin_messenger.h"

namespace kelu::runner {

PluginMessenger::PluginMessenger(const KeluRunnerApi *api, KeluBinaryMessengerRef messenger)
    : _api(api), _messenger(messenger) {}

PluginMessenger::~PluginMessenger() {
    // The runner holds raw pointers to these entries, so the channels are unset while the entries
    // still exist.
    for (const auto &entry : _handlers)
        _api->messenger_set_callback(_messenger, entry.first.c_str(), nullptr, nullptr);
}

void PluginMessenger::send(const std::string &channel, std::vector<uint8_t> message,
                           BinaryReply reply) const {
    // The reply has to outlive this call; once the send succeeds, the runner's callback owns it.
    auto *pending = new BinaryReply(std::move(reply));
    const bool sent = _api->messenger_send(
        _messenger, channel.c_str(), message.data(), message.size(),
        [](const uint8_t *data, size_t size, void *userData) {
            std::unique_ptr<BinaryReply> callback(static_cast<BinaryReply *>(userData));
            if (*callback)
                (*callback)(data, size);
        },
        pending);
    // This relies on the runner not calling back after returning false, as the object is freed
    // here.
    if (!sent) {
        std::unique_ptr<BinaryReply> callback(pending);
        if (*callback)
            (*callback)(nullptr, 0);
    }
}

void PluginMessenger::setMessageHandler(const std::string &channel, BinaryMessageHandler handler) {
    if (!handler) {
        _api->messenger_set_callback(_messenger, channel.c_str(), nullptr, nullptr);
        _handlers.erase(channel);
        return;
    }
    auto entry = std::make_unique<Handler>(Handler{this, std::move(handler)});
    // The new entry is set before the assignment below destroys the old one, so the runner is not
    // left pointing at a freed entry.
    _api->messenger_set_callback(_messenger, channel.c_str(), &PluginMessenger::onMessage,
                                 entry.get());
    _handlers[channel] = std::move(entry);
}

void PluginMessenger::onMessage(KeluBinaryMessengerRef messenger,
                                const KeluPlatformMessage *message, void *userData) {
    auto *entry = static_cast<Handler *>(userData);
    // The reply captures copies, not the entry or the message, because it may be called after both
    // are gone.
    const KeluRunnerApi *api = entry->owner->_api;
    std::weak_ptr<int> alive = entry->owner->_alive;
    const KeluMessageResponseHandle *handle = message->response_handle;
    BinaryReply reply = [api, messenger, handle, alive](const uint8_t *data, size_t size) {
        if (!alive.expired())
            api->messenger_send_response(messenger, handle, data, size);
    };
    // A copy: the handler may replace itself while it runs.
    BinaryMessageHandler handler = entry->handler;
    handler(message->message, message->message_size, std::move(reply));
}

}  // namespace kelu::runner
