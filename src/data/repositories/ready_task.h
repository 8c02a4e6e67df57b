// A task that is complete from the start, for repository calls answered without the database.
#pragma once

#include <QCoro/QCoroTask>

#include <utility>

namespace kelu {

template <typename T>
QCoro::Task<T> readyTask(T value) {
    co_return value;
}

}  // namespace kelu
