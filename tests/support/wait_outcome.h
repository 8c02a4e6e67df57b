// Runs a task to its end on the event loop and gives its value or what it failed with. (A task
// that throws inside QCoro::waitFor would leave the loop running.) Every helper of the tests
// that waits for a task goes through waitOutcome.
#pragma once

#include "data/network/api_exception.h"

#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace kelu {

// The value of a task without one.
struct Done {};

template <typename T>
using TaskValue = std::conditional_t<std::is_void_v<T>, Done, T>;

template <typename T>
struct Outcome {
    std::optional<T> value;
    std::optional<ApiException> apiError;
    std::optional<std::string> otherError;  // what() of any other exception
    std::exception_ptr exception;           // whatever the task threw, to rethrow

    bool ok() const { return value.has_value(); }
    // A line for a failure message.
    std::string failure() const {
        if (apiError) return apiError->toString().toStdString();
        return otherError.value_or("?");
    }
};

template <typename T>
Outcome<TaskValue<T>> waitOutcome(QCoro::Task<T> task) {
    using Value = TaskValue<T>;
    auto wrapped = [](QCoro::Task<T> inner) -> QCoro::Task<Outcome<Value>> {
        Outcome<Value> outcome;
        try {
            if constexpr (std::is_void_v<T>) {
                co_await std::move(inner);
                outcome.value.emplace();
            } else {
                outcome.value = co_await std::move(inner);
            }
        } catch (const ApiException &error) {
            outcome.apiError = error;
            outcome.exception = std::current_exception();
        } catch (const std::exception &error) {
            outcome.otherError = error.what();
            outcome.exception = std::current_exception();
        } catch (...) {
            outcome.otherError = "an exception of an unknown type";
            outcome.exception = std::current_exception();
        }
        co_return outcome;
    };
    return QCoro::waitFor(wrapped(std::move(task)));
}

// The value of a task that must succeed; a failure is reported and gives T's default.
template <typename T>
T valueOf(QCoro::Task<T> task) {
    Outcome<TaskValue<T>> outcome = waitOutcome(std::move(task));
    if (!outcome.ok()) ADD_FAILURE() << "task failed: " << outcome.failure();
    if constexpr (!std::is_void_v<T>) return outcome.ok() ? std::move(*outcome.value) : T{};
}

// A task that must succeed, run for its effect.
inline void finish(QCoro::Task<void> task) { valueOf(std::move(task)); }

// The value of a task, or what it threw, thrown again here.
template <typename T>
T await(QCoro::Task<T> &&task) {
    Outcome<TaskValue<T>> outcome = waitOutcome(std::move(task));
    if (outcome.exception) std::rethrow_exception(outcome.exception);
    if constexpr (!std::is_void_v<T>) return std::move(*outcome.value);
}

}  // namespace kelu
