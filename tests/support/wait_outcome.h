// Runs a task to its end on the event loop and gives its value or the ApiException it failed
// with. (A task that throws inside QCoro::waitFor would leave the loop running.)
#pragma once

#include "data/api/api_exception.h"

#include <QCoro/QCoroTask>

#include <optional>
#include <stdexcept>
#include <string>
#include <variant>

template <typename T>
struct Outcome {
    std::optional<T> value;
    std::optional<ApiException> apiError;
    std::optional<std::string> otherError;  // what() of any other exception

    bool ok() const { return value.has_value(); }
};

template <typename T>
Outcome<T> waitOutcome(QCoro::Task<T> task) {
    auto wrapped = [](QCoro::Task<T> inner) -> QCoro::Task<Outcome<T>> {
        Outcome<T> outcome;
        try {
            outcome.value = co_await std::move(inner);
        } catch (const ApiException &error) {
            outcome.apiError = error;
        } catch (const std::exception &error) {
            outcome.otherError = error.what();
        }
        co_return outcome;
    };
    return QCoro::waitFor(wrapped(std::move(task)));
}
