// HandOffQueue: values handed from a producing thread to a consuming one, at most `capacity`
// waiting at a time. The consumer takes everything waiting in one go (`takeAll`), so the lock is
// taken once per batch rather than once per value. The producer ends with `close`, or with `fail`
// and the exception the consumer then sees. `cancel` (from either side) ends both: the producer's
// next `push` answers false and a waiting `takeAll` returns false.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <utility>
#include <vector>

namespace kelu {

template <typename T> class HandOffQueue {
public:
    explicit HandOffQueue(std::size_t capacity) : _capacity(capacity ? capacity : 1) {}
    HandOffQueue(const HandOffQueue &) = delete;
    HandOffQueue &operator=(const HandOffQueue &) = delete;

    // Waits while the queue is full; false once the consumer has cancelled (the value is dropped).
    bool push(T value) {
        std::unique_lock lock(_mutex);
        _notFull.wait(lock, [&] { return _cancelled || _waiting.size() < _capacity; });
        if (_cancelled) return false;
        _waiting.push_back(std::move(value));
        if (_waiting.size() == 1) _notEmpty.notify_one();
        return true;
    }

    void close() {
        std::lock_guard lock(_mutex);
        _closed = true;
        _notEmpty.notify_one();
    }

    void fail(std::exception_ptr error) {
        std::lock_guard lock(_mutex);
        _error = std::move(error);
        _closed = true;
        _notEmpty.notify_one();
    }

    // Consumer side: moves every waiting value into `out` (emptied first), waiting for one.
    // False at the end of a closed queue and once cancelled; rethrows the producer's failure
    // once the values sent before it are taken.
    bool takeAll(std::vector<T> &out) {
        out.clear();
        std::unique_lock lock(_mutex);
        _notEmpty.wait(lock, [&] { return !_waiting.empty() || _closed || _cancelled; });
        if (_cancelled) return false;
        if (_waiting.empty()) {
            if (_error) std::rethrow_exception(_error);
            return false;
        }
        out.swap(_waiting);
        _notFull.notify_one();
        return true;
    }

    void cancel() {
        std::lock_guard lock(_mutex);
        _cancelled = true;
        _waiting.clear();
        _notFull.notify_all();
        _notEmpty.notify_all();
    }

private:
    const std::size_t _capacity;
    std::mutex _mutex;
    std::condition_variable _notEmpty;
    std::condition_variable _notFull;
    std::vector<T> _waiting;
    std::exception_ptr _error;
    bool _closed = false;
    bool _cancelled = false;
};

}  // namespace kelu
