/*
 * Passes chunks between threads through a queue guarded by one mutex. `push` appends and wakes the
 * reader; `_next` waits, takes the front chunk and may tell the producer there is room; `Buffer`
 * then exposes that chunk's bytes as the stream's get area. The callback runs with the mutex
 * released, since it could otherwise deadlock by calling back into the pipe.
 */
#include "base/stream/byte_pipe.h"

#include <utility>

namespace kelu {

BytePipe::BytePipe(std::chrono::milliseconds stallLimit, std::size_t capacity)
    : _stallLimit(stallLimit), _capacity(capacity) {}

bool BytePipe::push(std::string chunk) {
    if (chunk.empty()) return push(std::string_view(), nullptr);
    // Moved to its final place before the view is taken: a short string keeps its bytes inside the
    // object, so an earlier view would dangle.
    auto owned = std::make_shared<const std::string>(std::move(chunk));
    const std::string_view bytes(*owned);
    return push(bytes, std::move(owned));
}

bool BytePipe::push(std::string_view bytes, std::shared_ptr<const void> owner) {
    {
        std::lock_guard lock(_mutex);
        // After `finish` or `fail` the bytes are dropped but the answer is still true; false means
        // only that the reader stopped.
        if (_stopped || _finished || _failure) return !_stopped;
        if (bytes.empty()) return true;
        _held += bytes.size();
        _chunks.push_back(Chunk{bytes, std::move(owner)});
    }
    _arrived.notify_one();
    return true;
}

bool BytePipe::hasRoom(std::function<void()> onRoom) {
    std::lock_guard lock(_mutex);
    // A stopped pipe also answers true, so the producer goes on to `push` and learns there that it
    // was refused.
    if (_stopped || _held < _capacity) return true;
    _onRoom = std::move(onRoom);
    return false;
}

std::size_t BytePipe::held() const {
    std::lock_guard lock(_mutex);
    return _held;
}

void BytePipe::finish() {
    {
        std::lock_guard lock(_mutex);
        // The first ending wins: `finish` after `fail` changes nothing, and the reverse.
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
    std::function<void()> onRoom;
    {
        std::lock_guard lock(_mutex);
        _stopped = true;
        _chunks.clear();
        _held = 0;
        if (!_finished && !_failure) _failure = "the reader stopped";
        onRoom = std::move(_onRoom);
        // A moved-from std::function has an unspecified state, so it is cleared to keep the
        // callback from running twice.
        _onRoom = nullptr;
        _arrived.notify_all();  // a read waiting on another thread ends now
    }
    if (onRoom) onRoom();  // a producer holding back hears that its next push is refused
}

std::optional<std::string> BytePipe::failure() const {
    std::lock_guard lock(_mutex);
    return _failure;
}

bool BytePipe::finished() const {
    std::lock_guard lock(_mutex);
    return _finished;
}

std::optional<BytePipe::Chunk> BytePipe::_next() {
    std::unique_lock lock(_mutex);
    const bool ready = _arrived.wait_for(lock, _stallLimit, [this] {
        return !_chunks.empty() || _finished || _failure || _stopped;
    });
    // Chunks come before the ending, so bytes queued ahead of `finish` or `fail` are still
    // delivered; only `stop` discards them.
    if (!_chunks.empty() && !_stopped) {
        Chunk chunk = std::move(_chunks.front());
        _chunks.pop_front();
        _held -= chunk.bytes.size();
        std::function<void()> onRoom;
        // Waiting for half, 2 MiB of the default 4 MiB, keeps the producer from being woken for
        // each chunk.
        if (_onRoom && _held <= _capacity / 2) {
            onRoom = std::move(_onRoom);
            _onRoom = nullptr;
        }
        lock.unlock();
        if (onRoom) onRoom();
        return chunk;
    }
    if (!ready && !_failure) _failure = "no bytes arrived within the time limit";
    return std::nullopt;
}

std::string_view BytePipe::nextBlock() { return _buffer.takeBlock(); }

bool BytePipe::Buffer::advance() {
    std::optional<Chunk> chunk = _pipe._next();
    if (!chunk) {
        _current.reset();
        setg(nullptr, nullptr, nullptr);
        return false;
    }
    // Lets go of the previous chunk's owner, which ends the validity of a block taken from it.
    _current = std::move(chunk->owner);
    // The get area is only ever read from: the owner's bytes are never written through it.
    char *begin = const_cast<char *>(chunk->bytes.data());
    setg(begin, begin, begin + chunk->bytes.size());
    return true;
}

BytePipe::Buffer::int_type BytePipe::Buffer::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (!advance()) return traits_type::eof();
    // Safe to read because `push` never queues an empty chunk.
    return traits_type::to_int_type(*gptr());
}

std::string_view BytePipe::Buffer::takeBlock() {
    if (gptr() == egptr() && !advance()) return {};
    const std::string_view block(gptr(), std::size_t(egptr() - gptr()));
    // Marks the block as read but keeps `_current`, so the returned view stays valid until the
    // next `advance`.
    setg(eback(), egptr(), egptr());
    return block;
}

}  // namespace kelu
