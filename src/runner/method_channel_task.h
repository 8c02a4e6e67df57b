// Awaiting a method call: the answer of MethodChannel::invokeMethod as a task.
#pragma once

#include "runner/method_channel.h"

#include <QCoro/QCoroTask>

namespace kelu::runner {

// Completes on the UI thread once the other side has answered (success, error or not
// implemented).
QCoro::Task<MethodReply> invokeMethodAsync(MethodChannel channel, std::string method,
                                           EncodableValue arguments);

}  // namespace kelu::runner
