#include "data/v2/streamed_envelope.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <istream>
#include <limits>
#include <string>
#include <vector>

namespace kelu {

namespace {

std::string tooDeepText() {
    return "unreadable reply: nested deeper than " + std::to_string(StreamedEnvelope::kMaxDepth) + " levels";
}

// The levels of objects and lists that bytes open and close, texts and their escapes passed
// over; the brackets are counted, not matched.
class Nesting {
public:
    int depth = 0;

    // One byte; what it does to the depth (+1, -1 or 0).
    int take(char c) {
        if (_inText) {
            if (_escaped) _escaped = false;
            else if (c == '\\') _escaped = true;
            else if (c == '"') _inText = false;
            return 0;
        }
        if (c == '"') {
            _inText = true;
            return 0;
        }
        const int step = c == '{' || c == '[' ? 1 : c == '}' || c == ']' ? -1 : 0;
        depth += step;
        return step;
    }
    // A byte that is no quote, backslash or bracket, as take() would see it.
    void takePlain() { _escaped = false; }

private:
    bool _inText = false;
    bool _escaped = false;
};

// Builds the tree from the parser's events; the elements of root.data.<arrayKey> are built
// apart and handed to the sink as each one closes.
class Builder : public nlohmann::json_sax<Json> {
public:
    Builder(std::string_view arrayKey, const std::function<void()> &onArrayStart,
            const std::function<void(Json &&)> &onElement)
        : _arrayKey(arrayKey), _onArrayStart(onArrayStart), _onElement(onElement) {}

    Json root;
    bool arraySeen = false;
    std::int64_t elements = 0;
    std::string error;

    bool null() override { return scalar(Json()); }
    bool boolean(bool value) override { return scalar(Json(value)); }
    bool number_integer(number_integer_t value) override { return scalar(Json(value)); }
    bool number_unsigned(number_unsigned_t value) override { return scalar(Json(value)); }
    bool number_float(number_float_t value, const string_t &) override { return scalar(Json(value)); }
    bool string(string_t &value) override { return scalar(Json(std::move(value))); }
    bool binary(binary_t &value) override { return scalar(Json::binary(std::move(value))); }

    bool start_object(std::size_t) override {
        if (tooDeep()) return false;
        const bool isData = _stack.size() == 1 && _stack.back() == &root && _key == "data";
        Json *placed = place(Json::object());
        if (isData) _data = placed;
        _stack.push_back(placed);
        return true;
    }
    bool key(string_t &value) override {
        _key = std::move(value);
        return true;
    }
    bool end_object() override { return close(); }

    bool start_array(std::size_t) override {
        if (tooDeep()) return false;
        if (_data && _stack.size() == 2 && _stack.back() == _data && _key == _arrayKey) {
            if (!arraySeen && _onArrayStart) _onArrayStart();
            arraySeen = true;
            _stack.push_back(nullptr);  // the streamed array: its elements are built apart
            return true;
        }
        _stack.push_back(place(Json::array()));
        return true;
    }
    bool end_array() override { return close(); }

    bool parse_error(std::size_t position, const std::string &, const nlohmann::detail::exception &e) override {
        error = "unreadable reply at byte " + std::to_string(position) + ": " + e.what();
        return false;
    }

private:
    bool tooDeep() {
        if (_stack.size() < std::size_t(StreamedEnvelope::kMaxDepth)) return false;
        error = tooDeepText();
        return true;
    }

    // Puts a new value where the parser is: the root, the element being streamed, the next
    // element of an array or the value of the last key.
    Json *place(Json value) {
        if (_stack.empty()) {
            root = std::move(value);
            return &root;
        }
        Json *top = _stack.back();
        if (!top) {
            _element = std::move(value);
            return &_element;
        }
        if (top->is_array()) {
            top->push_back(std::move(value));
            return &top->back();
        }
        Json &slot = (*top)[_key];
        slot = std::move(value);
        return &slot;
    }

    bool scalar(Json value) {
        place(std::move(value));
        if (!_stack.empty() && !_stack.back()) handOn();
        return true;
    }

    bool close() {
        _stack.pop_back();
        if (!_stack.empty() && !_stack.back()) handOn();  // an element of the streamed array ended
        return true;
    }

    void handOn() {
        ++elements;
        Json element = std::move(_element);
        _element = Json();
        if (_onElement) _onElement(std::move(element));
    }

    std::string_view _arrayKey;
    const std::function<void()> &_onArrayStart;
    const std::function<void(Json &&)> &_onElement;
    std::vector<Json *> _stack;  // the open containers; null stands for the streamed array
    Json *_data = nullptr;       // root.data, once opened
    Json _element;
    std::string _key;
};

}  // namespace

bool StreamedEnvelope::nestsDeeperThan(std::string_view text, int limit) {
    Nesting nesting;
    for (const char c : text) {
        if (c == '\0') return false;
        if (nesting.take(c) > 0 && nesting.depth > limit) return true;
    }
    return false;
}

StreamedEnvelope StreamedEnvelope::read(Source bytes, std::string_view arrayKey,
                                        const std::function<void()> &onArrayStart,
                                        const std::function<void(Json &&element)> &onElement) {
    Builder builder(arrayKey, onArrayStart, onElement);
    const bool ok = bytes.stream ? Json::sax_parse(*bytes.stream, &builder)
                                 : Json::sax_parse(bytes.bytes.begin(), bytes.bytes.end(), &builder);
    if (!ok) throw Unreadable(builder.error.empty() ? std::string("unreadable reply") : builder.error);
    StreamedEnvelope out;
    out.envelope = std::move(builder.root);
    out.arraySeen = builder.arraySeen;
    out.elements = builder.elements;
    return out;
}

namespace {

bool isBlankByte(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool isWordByte(int c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '+' || c == '-' || c == '.';
}

// The bytes that open or close a text, an object or a list, and the backslash.
constexpr auto kMarkByte = [] {
    std::array<bool, 256> mark{};
    for (const char c : {'"', '\\', '{', '}', '[', ']'}) mark[static_cast<unsigned char>(c)] = true;
    return mark;
}();

// Which of the `count` bytes from `p` (at most sixteen) are marks (see kMarkByte): bit i for p[i].
std::uint32_t markBits(const char *p, std::ptrdiff_t count) {
    if constexpr (std::endian::native == std::endian::little) {
        if (count == 16) {
            using Bytes = unsigned char __attribute__((vector_size(16)));
            Bytes bytes;
            std::memcpy(&bytes, p, 16);
            const auto marks = (bytes == '"') | (bytes == '\\') | (bytes == '{') | (bytes == '}') | (bytes == '[') |
                               (bytes == ']');
            std::uint64_t halves[2];
            std::memcpy(halves, &marks, sizeof halves);
            // The top bit of each of a half's bytes gathered into its low byte, in their order.
            const auto bitsOf = [](std::uint64_t half) {
                return std::uint32_t(((half & 0x8080808080808080ULL) * 0x0002040810204081ULL) >> 56);
            };
            return bitsOf(halves[0]) | bitsOf(halves[1]) << 8;
        }
    }
    std::uint32_t bits = 0;
    for (std::ptrdiff_t i = 0; i < count; ++i)
        if (kMarkByte[static_cast<unsigned char>(p[i])]) bits |= std::uint32_t(1) << i;
    return bits;
}

// The bytes of a source in order: a text as it is, a stream read in blocks.
class SourceBytes {
public:
    explicit SourceBytes(const StreamedEnvelope::Source &source) : _stream(source.stream), _pipe(source.pipe) {
        if (!_stream) {
            p = source.bytes.data();
            end = p + source.bytes.size();
        }
        if (_stream && !_pipe) _block.resize(std::size_t(64) << 10);
    }

    const char *p = nullptr;
    const char *end = nullptr;

    // Whether a byte is at p (reading the next block when needed).
    bool available() {
        if (p != end) return true;
        if (!_stream) return false;
        if (_pipe) {
            // The pipe's chunk itself, valid until the next read: nothing is copied.
            const std::string_view block = _pipe->nextBlock();
            p = block.data();
            end = p + block.size();
            return !block.empty();
        }
        const std::streamsize got = _stream->rdbuf()->sgetn(_block.data(), std::streamsize(_block.size()));
        if (got <= 0) return false;
        p = _block.data();
        end = p + got;
        return true;
    }
    int peek() { return available() ? static_cast<unsigned char>(*p) : -1; }
    int next() {
        if (!available()) return -1;
        ++_position;
        return static_cast<unsigned char>(*p++);
    }
    void advanceTo(const char *to) {
        _position += to - p;
        p = to;
    }
    std::int64_t position() const { return _position; }

private:
    std::istream *_stream;
    BytePipe *_pipe;
    std::vector<char> _block;
    std::int64_t _position = 0;
};

// Splits the elements of root.data.<arrayKey> off the bytes as texts; the rest of the bytes,
// without that member, make the envelope's text.
class TextSplitter {
public:
    TextSplitter(const StreamedEnvelope::Source &source, std::string_view arrayKey,
                 const std::function<void()> &onArrayStart, const std::function<void(std::string_view)> &onElement)
        : _in(source), _arrayKey(arrayKey), _onArrayStart(onArrayStart), _onElement(onElement) {}

    std::string envelope;
    bool arraySeen = false;
    std::int64_t elements = 0;

    void run() {
        skipByteOrderMark();
        blanks(&envelope);
        if (_in.peek() == '{') object(1, false);
        // Whatever else there is, as it stands: the envelope's parse judges it.
        while (_in.available()) {
            envelope.append(_in.p, _in.end);
            _in.advanceTo(_in.end);
        }
    }

private:
    [[noreturn]] void fail() {
        throw StreamedEnvelope::Unreadable("unreadable reply at byte " + std::to_string(_in.position()));
    }
    // A UTF-8 byte-order mark at the start is passed over, as the JSON parser does; bytes that
    // only begin like one stay for the envelope's parse to refuse.
    void skipByteOrderMark() {
        std::string taken;
        for (const int mark : {0xEF, 0xBB, 0xBF}) {
            if (_in.peek() != mark) {
                envelope += taken;
                return;
            }
            taken.push_back(char(_in.next()));
        }
    }
    int need() {
        const int c = _in.next();
        if (c < 0) fail();
        return c;
    }
    void blanks(std::string *out) {
        while (isBlankByte(_in.peek())) {
            const int c = _in.next();
            if (out) out->push_back(char(c));
        }
    }

    // A text at its quote onto `out`; its contents as they stand onto `raw` when given.
    void copyText(std::string &out, std::string *raw) {
        out.push_back(char(need()));
        while (true) {
            const int c = need();
            out.push_back(char(c));
            if (c == '"') return;
            if (raw) raw->push_back(char(c));
            if (c == '\\') {
                const int escaped = need();
                out.push_back(char(escaped));
                if (raw) raw->push_back(char(escaped));
            }
        }
    }

    // An object or a list at its bracket, to its closing bracket (the brackets are counted, not
    // matched: whoever parses the text finds a mismatch). The text is seen where it stands in
    // the bytes when they hold it whole, else as gathered into `_spill`; either way only until
    // the next read.
    std::string_view containerText(int maxDepth = std::numeric_limits<int>::max()) {
        _spill.clear();
        Nesting nesting;
        // Whether the byte before the next block's first was a mark (a backslash's escaped byte
        // may be the first of a block).
        bool markBefore = false;
        while (_in.available()) {
            const char *from = _in.p;
            const char *const end = _in.end;
            // Just past the last mark taken: a mark elsewhere follows plain bytes.
            const char *afterMark = markBefore ? from : nullptr;
            // Only quotes, backslashes and brackets matter: they are found sixteen bytes at a time
            // and taken in order, the bytes between them passed over.
            for (const char *window = from; window < end; window += 16) {
                for (std::uint32_t marks = markBits(window, std::min<std::ptrdiff_t>(16, end - window)); marks;
                     marks &= marks - 1) {
                    const char *const p = window + std::countr_zero(marks);
                    if (p != afterMark) nesting.takePlain();
                    afterMark = p + 1;
                    const int step = nesting.take(*p);
                    if (step > 0 && nesting.depth > maxDepth) throw StreamedEnvelope::Unreadable(tooDeepText());
                    if (step < 0 && nesting.depth == 0) {
                        _in.advanceTo(p + 1);
                        if (_spill.empty()) return std::string_view(from, std::size_t(p + 1 - from));
                        _spill.append(from, p + 1);
                        return _spill;
                    }
                }
            }
            markBefore = afterMark == end;
            _spill.append(from, end);
            _in.advanceTo(end);
        }
        fail();
    }

    void copyContainer(std::string &out) { out.append(containerText()); }

    // One value onto `out`, as it stands.
    void copyValue(std::string &out) {
        const int first = _in.peek();
        if (first == '"') {
            copyText(out, nullptr);
            return;
        }
        if (first == '{' || first == '[') {
            copyContainer(out);
            return;
        }
        // A number or a word (true, false, null): the bytes they are spelled with. Any other byte
        // ends it, and must then be a blank or what may follow a value, as for the parser.
        bool any = false;
        for (int c = first; c >= 0 && isWordByte(c); c = _in.peek()) {
            out.push_back(char(_in.next()));
            any = true;
        }
        if (!any) fail();
    }

    static std::string decodedKey(const std::string &raw) {
        if (raw.find('\\') == std::string::npos) return raw;
        try {
            return Json::parse("\"" + raw + "\"").get<std::string>();
        } catch (const std::exception &) {
            return raw;  // the envelope's parse finds the fault
        }
    }

    // An object at its brace: the root (level 1) or its "data" (level 2, `isData`). The
    // streamed member is left out, with the comma that joined it to the others.
    void object(int level, bool isData) {
        envelope.push_back(char(need()));
        blanks(&envelope);
        if (_in.peek() == '}') {
            envelope.push_back(char(need()));
            return;
        }
        bool anyKept = false;
        std::size_t cut = 0;  // where the member began, with the comma before it
        while (true) {
            if (!anyKept) cut = envelope.size();
            if (_in.peek() != '"') fail();
            std::string rawKey;
            copyText(envelope, &rawKey);
            blanks(&envelope);
            if (need() != ':') fail();
            envelope.push_back(':');
            blanks(&envelope);
            const std::string key = decodedKey(rawKey);
            bool dropped = false;
            if (level == 1 && key == "data" && _in.peek() == '{') {
                object(2, true);
            } else if (isData && key == _arrayKey && _in.peek() == '[') {
                streamArray();
                envelope.resize(cut);
                dropped = true;
            } else {
                copyValue(envelope);
            }
            if (!dropped) anyKept = true;
            blanks(&envelope);
            const int c = need();
            if (c == '}') {
                envelope.push_back('}');
                return;
            }
            if (c != ',') fail();
            if (anyKept) {
                cut = envelope.size();
                envelope.push_back(',');
            }
            blanks(&envelope);
        }
    }

    void streamArray() {
        (void)need();
        if (!arraySeen && _onArrayStart) _onArrayStart();
        arraySeen = true;
        blanks(nullptr);
        if (_in.peek() == ']') {
            (void)need();
            return;
        }
        while (true) {
            std::string_view element;
            if (const int first = _in.peek(); first == '{' || first == '[') {
                element = containerText(StreamedEnvelope::kMaxElementDepth);
            } else {
                _spill.clear();
                copyValue(_spill);
                element = _spill;
            }
            ++elements;
            if (_onElement) _onElement(element);
            blanks(nullptr);
            const int c = need();
            if (c == ']') return;
            if (c != ',') fail();
            blanks(nullptr);
        }
    }

    SourceBytes _in;
    std::string_view _arrayKey;
    const std::function<void()> &_onArrayStart;
    const std::function<void(std::string_view)> &_onElement;
    std::string _spill;  // a text gathered from more than one block
};

}  // namespace

StreamedEnvelope StreamedEnvelope::readTexts(Source bytes, std::string_view arrayKey,
                                             const std::function<void()> &onArrayStart,
                                             const std::function<void(std::string_view elementText)> &onElement) {
    TextSplitter splitter(bytes, arrayKey, onArrayStart, onElement);
    splitter.run();
    if (nestsDeeperThan(splitter.envelope, kMaxDepth)) throw Unreadable(tooDeepText());
    StreamedEnvelope out;
    try {
        out.envelope = Json::parse(splitter.envelope);
    } catch (const Json::exception &e) {  // a parse error, or a number out of range
        throw Unreadable(std::string("unreadable reply: ") + e.what());
    }
    out.arraySeen = splitter.arraySeen;
    out.elements = splitter.elements;
    return out;
}

}  // namespace kelu
