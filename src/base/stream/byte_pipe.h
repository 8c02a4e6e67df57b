// BytePipe: bytes handed from one thread to another as they arrive. The producer (a download)
// pushes chunks and then finishes or fails; the consumer reads them in order through a
// std::istream (`stream()`), waiting while none is there, so a parser that reads a stream can
// work on a body that is still arriving. The stream ends at the last byte: after `fail` (a body
// cut short), after the stall limit with no new chunk, or once the consumer `stop`s; `failure`
// then says why. A consumer that gives up calls `stop` (from any thread: a waiting read ends at
// once), and the producer's next push answers false.
//
// The pipe holds at most about `capacity` bytes: a producer asks `hasRoom` before each push and,
// when the answer is no, holds its bytes back (a download leaves them to the network, which
// slows the sender) until the pipe calls the function it gave, once the reader has taken half of
// what was held. So memory stays bounded however far the reader falls behind.
//
// A chunk may also be bytes that something else owns (a network buffer): they are read where they
// lie, never copied, and the owner is let go once the reader has moved past them. A reader that
// takes the bytes a block at a time (`nextBlock`) sees each chunk in place too.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <istream>
#include <memory>
#include <mutex>
#include <optional>
#include <streambuf>
#include <string>
#include <string_view>

namespace kelu {

class BytePipe {
public:
    static constexpr std::size_t kDefaultCapacity = std::size_t(4) << 20;

    explicit BytePipe(std::chrono::milliseconds stallLimit = std::chrono::seconds(30),
                      std::size_t capacity = kDefaultCapacity);
    BytePipe(const BytePipe &) = delete;
    BytePipe &operator=(const BytePipe &) = delete;

    // Producer side. Each returns false once the consumer has stopped (the chunk is dropped).
    // A push never waits: it is the producer that keeps to the capacity, through hasRoom.
    bool push(std::string chunk);
    // `bytes`, which stay valid as long as `owner` lives: held as they are, without a copy.
    bool push(std::string_view bytes, std::shared_ptr<const void> owner);
    // Whether the pipe can take more now. When it cannot, `onRoom` is kept (in place of an
    // earlier one) and called once, on the reader's thread, when room is made again or the
    // reader stops; it must only hand the news to the producer's own thread.
    bool hasRoom(std::function<void()> onRoom);
    // The bytes pushed and not yet taken by the reader.
    std::size_t held() const;
    void finish();
    void fail(std::string reason);

    // Consumer side: the bytes in order; the end of the stream is the end of the body or of
    // the pipe (see failure).
    std::istream &stream() { return _stream; }
    // The next bytes in order as they lie in their chunk, valid until the next read of this
    // pipe; empty at the end of the stream. Reads of the stream and blocks may be mixed.
    std::string_view nextBlock();
    void stop();
    // Why the stream ended before the producer finished (none: finished, or not ended yet).
    std::optional<std::string> failure() const;
    // Whether the producer finished: every byte it pushed is in the stream.
    bool finished() const;

private:
    // Bytes pushed, and what keeps them valid.
    struct Chunk {
        std::string_view bytes;
        std::shared_ptr<const void> owner;
    };

    class Buffer : public std::streambuf {
    public:
        explicit Buffer(BytePipe &pipe) : _pipe(pipe) {}

        // What is left of the current chunk, taken whole; else the next chunk's bytes.
        std::string_view takeBlock();

    protected:
        int_type underflow() override;

    private:
        // Waits for the next chunk and makes it current; false at the end.
        bool advance();

        BytePipe &_pipe;
        std::shared_ptr<const void> _current;
    };

    // Waits for the next chunk; none at the end.
    std::optional<Chunk> _next();

    const std::chrono::milliseconds _stallLimit;
    const std::size_t _capacity;
    std::size_t _held = 0;
    std::function<void()> _onRoom;
    mutable std::mutex _mutex;
    std::condition_variable _arrived;
    std::deque<Chunk> _chunks;
    bool _finished = false;
    bool _stopped = false;
    std::optional<std::string> _failure;
    Buffer _buffer{*this};
    std::istream _stream{&_buffer};
};

}  // namespace kelu
