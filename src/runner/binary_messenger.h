// Raw messages between the program and its plug-ins, by channel name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kelu::runner {

// The answer to one message; called at most once. An empty answer means nobody handled it.
using BinaryReply = std::function<void(const uint8_t *reply, size_t replySize)>;
// Receives one message on a channel and must answer it exactly once, at once or later.
using BinaryMessageHandler =
    std::function<void(const uint8_t *message, size_t messageSize, BinaryReply reply)>;

class BinaryMessenger {
public:
    virtual ~BinaryMessenger() = default;
    // Sends a message to whoever handles the channel; the reply comes later, exactly once.
    virtual void send(const std::string &channel, std::vector<uint8_t> message,
                      BinaryReply reply) const = 0;
    // Sets the channel's handler; an empty handler removes it.
    virtual void setMessageHandler(const std::string &channel, BinaryMessageHandler handler) = 0;
};

}  // namespace kelu::runner
