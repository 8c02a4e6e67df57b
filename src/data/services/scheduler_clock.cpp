/*
 * Runs one stored callback from one single-shot QTimer, where arming stops the timer before
 * replacing the callback.
 */
#include "data/services/scheduler_clock.h"

#include <QTimer>

namespace kelu {

QtSchedulerClock::QtSchedulerClock() : _timer(std::make_unique<QTimer>()) {
    _timer->setSingleShot(true);
    _timer->setTimerType(Qt::CoarseTimer);
    QObject::connect(_timer.get(), &QTimer::timeout, [this] {
        // The callback may arm the timer again; take it out first.
        auto fire = std::move(_fire);
        _fire = nullptr;
        if (fire) fire();
    });
}

// Defined here because destroying the unique_ptr needs the complete QTimer type, which the header
// only declares.
QtSchedulerClock::~QtSchedulerClock() = default;

void QtSchedulerClock::arm(std::chrono::milliseconds delay, std::function<void()> fire) {
    _timer->stop();
    _fire = std::move(fire);
    _timer->start(delay);
}

void QtSchedulerClock::cancel() {
    _timer->stop();
    _fire = nullptr;
}

}  // namespace kelu
