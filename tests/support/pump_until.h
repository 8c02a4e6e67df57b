// Runs the event loop until a condition holds. The limit only ends a test that would otherwise
// hang: it is far above any wait of a healthy run, also on a fully loaded machine, and a test
// never relies on it passing.
#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>

#include <chrono>
#include <functional>

namespace kelu {

// Whether `done` held before the limit.
inline bool pumpUntil(const std::function<bool()> &done,
                      std::chrono::milliseconds limit = std::chrono::seconds(60)) {
    const QDeadlineTimer deadline(limit);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

}  // namespace kelu
