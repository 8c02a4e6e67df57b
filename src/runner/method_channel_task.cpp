/*
 * Bridges the callback of MethodChannel::invokeMethod to a coroutine. Callback and awaiter share
 * one ReplyState: the callback stores the reply and resumes the waiter if there is one, and the
 * awaiter hands the stored reply back.
 */
#include "runner/method_channel_task.h"

#include <coroutine>
#include <memory>
#include <optional>

namespace kelu::runner {

namespace {

struct ReplyState {
    std::optional<MethodReply> reply;
    std::coroutine_handle<> waiter;
};

struct ReplyAwaiter {
    std::shared_ptr<ReplyState> state;

    // True when the answer came before the co_await; the coroutine then goes on without
    // suspending.
    bool await_ready() const noexcept { return state->reply.has_value(); }
    void await_suspend(std::coroutine_handle<> waiter) noexcept { state->waiter = waiter; }
    MethodReply await_resume() { return std::move(*state->reply); }
};

}  // namespace

QCoro::Task<MethodReply> invokeMethodAsync(MethodChannel channel, std::string method,
                                           EncodableValue arguments) {
    auto state = std::make_shared<ReplyState>();
    channel.invokeMethod(method, std::move(arguments), [state](MethodReply reply) {
        state->reply = std::move(reply);
        // The reply must be stored before this, since await_resume reads it as soon as the
        // coroutine resumes. The handle is cleared first so that it is resumed only once.
        if (auto waiter = std::exchange(state->waiter, {}))
            waiter.resume();
    });
    // A named awaiter: temporaries inside a co_await expression are not safe with every compiler.
    ReplyAwaiter awaiter{state};
    MethodReply reply = co_await awaiter;
    co_return reply;
}

}  // namespace kelu::runner
