// Runs the event loop until a condition holds. The limit only ends a test that would otherwise
// hang: it is far above any wait of a healthy run, also on a fully loaded machine, and a test
// never relies on it passing.
//
// Between two looks at the condition the thread sleeps until an event comes (a socket, a timer,
// a posted call), so a test that waits leaves the processor to the tests beside it; a short
// tick wakes it too, for a condition another thread makes true without posting anything here.
// Each look follows a pass over every event pending by then, as a running event loop would
// have made.
#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <functional>

namespace kelu {

// Whether `done` held before the limit.
inline bool pumpUntil(const std::function<bool()> &done,
                      std::chrono::milliseconds limit = std::chrono::seconds(60)) {
    const QDeadlineTimer deadline(limit);
    if (done()) return true;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.start(2);
    for (;;) {
        if (deadline.hasExpired()) return false;
        // Waits for the next event when none is pending, then takes every one pending.
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (done()) return true;
    }
}

// Lets the event loop run for the time given (queued deliveries, notifications), asleep
// whenever nothing is pending.
inline void pumpFor(std::chrono::milliseconds time) {
    const QDeadlineTimer deadline(time);
    pumpUntil([&deadline] { return deadline.hasExpired(); }, time + std::chrono::seconds(1));
}

}  // namespace kelu
