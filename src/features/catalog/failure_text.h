// orFailWith: runs a request and turns a failure that is no answer of the server into one that
// reads `text`, so the screen's snackbar names what did not happen; the server's own refusals
// pass unchanged.
#pragma once

#include "data/network/api_exception.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>
#include <type_traits>

namespace kelu::features::catalog {

template <typename T>
QCoro::Task<T> orFailWith(QCoro::Task<T> task, QString text) {
    bool failed = false;
    if constexpr (std::is_void_v<T>) {
        try {
            co_await std::move(task);
        } catch (const ApiException &) {
            throw;
        } catch (...) {
            failed = true;
        }
        if (failed) throw ApiException(text);
    } else {
        std::optional<T> value;
        try {
            value.emplace(co_await std::move(task));
        } catch (const ApiException &) {
            throw;
        } catch (...) {
            failed = true;
        }
        if (failed) throw ApiException(text);
        co_return std::move(*value);
    }
}

}  // namespace kelu::features::catalog
