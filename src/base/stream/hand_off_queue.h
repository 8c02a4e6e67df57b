// HandOffQueue: values handed from a producing thread to a consuming one, at most `capacity`
// waiting at a time. The consumer takes everything waiting in one go (`takeAll`), so the lock is
// taken once per batch rather than once per value; a waiting consumer is woken once `batch`
// values wait (or the producer ends), so that two threads about as fast as each other do not
// wake each other for every value. The producer ends with `close`, or with `fail`
// and the exception the consumer then sees. `cancel` (from either side) ends both: the producer's
// next `push` answers false and a waiting `takeAll` returns false.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <utility>
#include <vector>

namespace kelu {

template <typename T> class HandOffQueue {
public:
    explicit HandOffQueue(std::size_t capacity, std::size_t batch = 1)
        : _capacity(capacity ? capacity : 1), _batch(std::clamp<std::size_t>(batch, 1, _capacity)) {}
    HandOffQueue(const HandOffQueue &) = delete;
    HandOffQueue &operator=(const HandOffQueue &) = delete;

    // Waits while the queue is full; false once the consumer has cancelled (the value is dropped).
    bool push(T value) {
        std::unique_lock lock(_mutex);
        _notFull.wait(lock, [&] { return _cancelled || _waiting.size() < _capacity; });
        if (_cancelled) return false;
        _waiting.push_back(std::move(value));
        if (_waiting.size() == _batch) _notEmpty.notify_one();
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

    // Consumer side: moves every waiting value into `out` (emptied first), waiting for a batch
    // (or for what is left once the producer ended).
    // False at the end of a closed queue and once cancelled; rethrows the producer's failure
    // once the values sent before it are taken.
    bool takeAll(std::vector<T> &out) {
        out.clear();
        std::unique_lock lock(_mutex);
        _notEmpty.wait(lock, [&] { return _waiting.size() >= _batch || _closed || _cancelled; });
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
    const std::size_t _batch;
    std::mutex _mutex;
    std::condition_variable _notEmpty;
    std::condition_variable _notFull;
    std::vector<T> _waiting;
    std::exception_ptr _error;
    bool _closed = false;
    bool _cancelled = false;
};

}  // namespace kelu
