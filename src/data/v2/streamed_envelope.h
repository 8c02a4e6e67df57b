// Reads a reply envelope from its bytes in one pass without building the whole tree: the
// elements of one array of the envelope's "data" object (such as the catalog's "items") are
// handed, one at a time and in order, to a sink as small values of their own, and everything
// else is built as usual. Key order is kept. Pure.
//
//     StreamedEnvelope read = StreamedEnvelope::read(bytes, "items", {}, [&](Json &&item) { ... });
//     // read.envelope holds the envelope without data.items
#pragma once

#include "base/json/json_utils.h"
#include "base/stream/byte_pipe.h"

#include <cstdint>
#include <functional>
#include <istream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kelu {

struct StreamedEnvelope {
    // Bytes that are no JSON text (cut short, malformed).
    struct Unreadable : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    // The deepest a reply may nest (objects and lists open at once, the envelope counting one):
    // deeper bytes are Unreadable, as every later reader and writer of a tree goes down one call
    // per level. A reply's own values nest a few levels.
    static constexpr int kMaxDepth = 512;
    // The same for one element of the streamed array, which lies inside the envelope, its "data"
    // and the array.
    static constexpr int kMaxElementDepth = kMaxDepth - 3;

    // Whether `text` opens more than `limit` objects and lists at once, up to its first NUL byte
    // (where a JSON parser's input ends). Texts are passed over; a text that is no JSON is judged
    // only as far as its brackets go.
    static bool nestsDeeperThan(std::string_view text, int limit);

    // The envelope with the streamed array left out of "data".
    Json envelope;
    // Whether "data" held the array, and how many elements it handed on.
    bool arraySeen = false;
    std::int64_t elements = 0;

    // onArrayStart runs once, before the first element, when the array is found. Throws
    // Unreadable; whatever the sinks throw passes through and ends the reading.
    // The bytes of a reply: whole, or a stream still arriving (read to its end); from a pipe,
    // its chunks are read where they lie (read only by readTexts; read takes the pipe's stream).
    struct Source {
        Source(std::string_view bytes) : bytes(bytes) {}
        Source(const std::string &bytes) : bytes(bytes) {}
        Source(std::istream &stream) : stream(&stream) {}
        Source(BytePipe &from) : stream(&from.stream()), pipe(&from) {}
        std::string_view bytes;
        std::istream *stream = nullptr;
        BytePipe *pipe = nullptr;
    };

    static StreamedEnvelope read(Source bytes, std::string_view arrayKey,
                                 const std::function<void()> &onArrayStart,
                                 const std::function<void(Json &&element)> &onElement);
    // As read, but each element of the array is handed on as its text as it stands in the
    // bytes, for the sink to read (it is only split off here, not checked); everything else is
    // read as by read, its faults found once the bytes end. The text is valid only during the
    // sink's call (it is seen in place, in the bytes read so far).
    static StreamedEnvelope readTexts(Source bytes, std::string_view arrayKey,
                                      const std::function<void()> &onArrayStart,
                                      const std::function<void(std::string_view elementText)> &onElement);
};

}  // namespace kelu
