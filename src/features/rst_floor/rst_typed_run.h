// runRst over a typed gateway call: the call is made under the user action's idempotency key
// (the same key on every retry runRst offers) and its failure is handled as runRst handles a
// refusal; the caller gets the typed result, or none after a failure that was shown.
#pragma once

#include "rst_kit/rst_run.h"

#include "restaurant/rst_reply.h"

#include <functional>
#include <memory>
#include <optional>

namespace kelu {

template <typename T>
using RstTypedCall = std::function<QCoro::Task<RstReply<T>>(QString idempotencyKey)>;

template <typename T>
QCoro::Task<std::optional<T>> runRstTyped(QWidget *screen, const RstStrings &strings, RstTypedCall<T> call,
                                          QString idempotencyKey = {}) {
    auto result = std::make_shared<std::optional<T>>();
    RstAction action = [call, result](QString key) -> QCoro::Task<RstJson> {
        QCoro::Task<RstReply<T>> calling = call(std::move(key));
        RstReply<T> reply = co_await std::move(calling);
        if (!reply.ok()) throw reply.failure();
        result->emplace(reply.value());
        co_return RstJson::object();
    };
    QCoro::Task<std::optional<RstJson>> running = runRst(screen, strings, std::move(action), std::move(idempotencyKey));
    const std::optional<RstJson> done = co_await std::move(running);
    if (!done) co_return std::nullopt;
    std::optional<T> out = *result;
    co_return out;
}

}  // namespace kelu
