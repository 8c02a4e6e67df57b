// The plug-in's view of the runner's messenger: BinaryMessenger over the C interface.
#pragma once

#include "runner/binary_messenger.h"
#include "runner/plugin_registrar_c_api.h"

#include <map>
#include <memory>

namespace kelu::runner {

class PluginMessenger : public BinaryMessenger {
public:
    PluginMessenger(const KeluRunnerApi *api, KeluBinaryMessengerRef messenger);
    // Removes this messenger's handlers from the runner; answers still pending are dropped.
    ~PluginMessenger() override;

    void send(const std::string &channel, std::vector<uint8_t> message,
              BinaryReply reply) const override;
    void setMessageHandler(const std::string &channel, BinaryMessageHandler handler) override;

private:
    static void onMessage(KeluBinaryMessengerRef messenger, const KeluPlatformMessage *message,
                          void *userData);

    struct Handler {
        PluginMessenger *owner;
        BinaryMessageHandler handler;
    };

    const KeluRunnerApi *_api;
    KeluBinaryMessengerRef _messenger;
    std::map<std::string, std::unique_ptr<Handler>> _handlers;
    // Answers given after this messenger is gone go nowhere.
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace kelu::runner
