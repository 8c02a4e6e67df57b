// The program's messenger: delivers messages to channel handlers on the UI thread's event loop.
//
// Sending never runs a handler inside the caller's stack, and answers reach the sender through
// the event loop too, so neither side is re-entered while it is in the middle of something.
#pragma once

#include "runner/binary_messenger.h"

#include <QtCore/QObject>

#include <map>

namespace kelu::runner {

class HostMessenger : public BinaryMessenger {
public:
    HostMessenger() = default;
    HostMessenger(const HostMessenger &) = delete;
    HostMessenger &operator=(const HostMessenger &) = delete;

    // A channel without a handler answers empty ("not implemented").
    void send(const std::string &channel, std::vector<uint8_t> message,
              BinaryReply reply) const override;
    void setMessageHandler(const std::string &channel, BinaryMessageHandler handler) override;
    bool hasHandler(const std::string &channel) const { return _handlers.count(channel) > 0; }
    // A copy of the channel's handler, or an empty one.
    BinaryMessageHandler handler(const std::string &channel) const;

private:
    void dispatch(const std::string &channel, const std::vector<uint8_t> &message,
                  BinaryReply reply) const;
    BinaryReply deferred(BinaryReply reply) const;

    std::map<std::string, BinaryMessageHandler> _handlers;
    // Queued deliveries die with it.
    mutable QObject _context;
};

}  // namespace kelu::runner
