#include "base/stream/byte_pipe.h"

#include <utility>

namespace kelu {

BytePipe::BytePipe(std::chrono::milliseconds stallLimit) : _stallLimit(stallLimit) {}

bool BytePipe::push(std::string chunk) {
    {
        std::lock_guard lock(_mutex);
        if (_stopped || _finished || _failure) return !_stopped;
        if (chunk.empty()) return true;
        _chunks.push_back(std::move(chunk));
    }
    _arrived.notify_one();
    return true;
}

void BytePipe::finish() {
    {
        std::lock_guard lock(_mutex);
        if (!_failure) _finished = true;
    }
    _arrived.notify_one();
}

void BytePipe::fail(std::string reason) {
    {
        std::lock_guard lock(_mutex);
        if (!_finished && !_failure) _failure = std::move(reason);
    }
    _arrived.notify_one();
}

void BytePipe::stop() {
    std::lock_guard lock(_mutex);
    _stopped = true;
    _chunks.clear();
    if (!_finished && !_failure) _failure = "the reader stopped";
    _arrived.notify_all();  // a read waiting on another thread ends now
}

std::optional<std::string> BytePipe::failure() const {
    std::lock_guard lock(_mutex);
    return _failure;
}

bool BytePipe::finished() const {
    std::lock_guard lock(_mutex);
    return _finished;
}

std::optional<std::string> BytePipe::_next() {
    std::unique_lock lock(_mutex);
    const bool ready = _arrived.wait_for(lock, _stallLimit, [this] {
        return !_chunks.empty() || _finished || _failure || _stopped;
    });
    if (!_chunks.empty() && !_stopped) {
        std::string chunk = std::move(_chunks.front());
        _chunks.pop_front();
        return chunk;
    }
    if (!ready && !_failure) _failure = "no bytes arrived within the time limit";
    return std::nullopt;
}

BytePipe::Buffer::int_type BytePipe::Buffer::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    std::optional<std::string> chunk = _pipe._next();
    if (!chunk) return traits_type::eof();
    _current = std::move(*chunk);
    char *begin = _current.data();
    setg(begin, begin, begin + _current.size());
    return traits_type::to_int_type(*gptr());
}

}  // namespace kelu
