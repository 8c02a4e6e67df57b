// The engine's serial chain: jobs take turns in the order they asked, each starting only after
// the one before it ended, whether it succeeded or failed. Works by coroutine hand-over on the
// one event-loop thread, without locks.
#pragma once

#include <QObject>

#include <coroutine>
#include <deque>
#include <utility>

namespace kelu {

class RstSerialQueue : public QObject {
public:
    // Held while a job runs; ending it (destruction) lets the next job go.
    class Turn {
    public:
        explicit Turn(RstSerialQueue *queue) : _queue(queue) {}
        Turn(Turn &&other) noexcept : _queue(other._queue) { other._queue = nullptr; }
        Turn(const Turn &) = delete;
        Turn &operator=(const Turn &) = delete;
        Turn &operator=(Turn &&) = delete;
        ~Turn() { end(); }
        // Lets the next job go now, before this one's remaining work.
        void end() {
            if (_queue) std::exchange(_queue, nullptr)->release();
        }

    private:
        RstSerialQueue *_queue;
    };

    struct Awaiter {
        RstSerialQueue *queue;
        bool await_ready() {
            if (queue->_busy) return false;
            queue->_busy = true;
            return true;
        }
        void await_suspend(std::coroutine_handle<> handle) { queue->_waiting.push_back(handle); }
        Turn await_resume() { return Turn(queue); }
    };

    // co_await queue.turn() gives the Turn once every earlier job has ended.
    Awaiter turn() { return Awaiter{this}; }
    bool busy() const { return _busy; }

private:
    void release();

    bool _busy = false;
    std::deque<std::coroutine_handle<>> _waiting;
};

}  // namespace kelu
