// The one-shot timer the sync scheduler waits on, as a seam: the program uses a QTimer, tests
// one they fire by hand.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

class QTimer;

namespace kelu {

class SchedulerClock {
public:
    virtual ~SchedulerClock() = default;
    // Arms the one timer: `fire` runs once, on the UI thread, after `delay`. Arming again
    // replaces a timer that has not fired yet.
    virtual void arm(std::chrono::milliseconds delay, std::function<void()> fire) = 0;
    // Disarms the pending timer, if any.
    virtual void cancel() = 0;
};

class QtSchedulerClock : public SchedulerClock {
public:
    QtSchedulerClock();
    ~QtSchedulerClock() override;

    void arm(std::chrono::milliseconds delay, std::function<void()> fire) override;
    void cancel() override;

private:
    std::unique_ptr<QTimer> _timer;
    std::function<void()> _fire;
};

}  // namespace kelu
