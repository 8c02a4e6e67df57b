// The binary encoding of EncodableValue shared by the runner and its plug-ins.
//
// Each value is a type byte followed by its payload, little-endian:
//   0 null, 1 true, 2 false, 3 int32 (4 bytes), 4 int64 (8 bytes), 6 double (8 bytes),
//   7 string, 8 bytes, 9 int32 list, 10 int64 list, 11 double list (a size, then the payload),
//   12 list (a size, then the values), 13 map (a size, then key and value pairs).
// A size below 254 is one byte; 254 is followed by 2 bytes of size, 255 by 4 bytes.
#pragma once

#include "runner/encodable_value.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace kelu::runner {

// A message that is not a well-formed encoding (truncated, unknown type, sizes beyond the data,
// nested too deep or followed by stray bytes).
class CodecError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class StandardMessageCodec {
public:
    // Containers nested deeper than this are refused instead of exhausting the stack.
    static constexpr int kMaxDepth = 256;

    static std::vector<uint8_t> encode(const EncodableValue &value);
    // The one value of a whole message; throws CodecError.
    static EncodableValue decode(const uint8_t *data, size_t size);

    static void writeValue(std::vector<uint8_t> &out, const EncodableValue &value);

    // Reads values one after another from a buffer.
    class Reader {
    public:
        Reader(const uint8_t *data, size_t size) : _data(data), _size(size) {}
        EncodableValue readValue() { return readValue(0); }
        bool atEnd() const { return _pos == _size; }
        size_t remaining() const { return _size - _pos; }
        uint8_t readByte();

    private:
        EncodableValue readValue(int depth);
        size_t readSize();
        void readBytes(void *target, size_t count);
        template <typename T> T readScalar();
        template <typename T> std::vector<T> readScalarList();

        const uint8_t *_data;
        size_t _size;
        size_t _pos = 0;
    };
};

}  // namespace kelu::runner
