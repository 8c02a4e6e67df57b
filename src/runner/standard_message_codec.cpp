/*
 * Turns an EncodableValue into tagged bytes and back. Writing visits the variant held by the value
 * and appends to one growing vector, recursing for lists and maps. Reading moves a Reader's
 * position forward through a buffer it does not own, checking the remaining bytes before taking
 * them. A malformed message ends in a CodecError, not in a partial value.
 */
#include "runner/standard_message_codec.h"

#include <bit>
#include <cstring>
#include <limits>
#include <string>

namespace kelu::runner {

namespace {

// These numbers are the wire format, so both sides must agree on them; 5 is not assigned and is
// refused as an unknown type.
enum Type : uint8_t {
    kNull = 0,
    kTrue = 1,
    kFalse = 2,
    kInt32 = 3,
    kInt64 = 4,
    kDouble = 6,
    kString = 7,
    kBytes = 8,
    kInt32List = 9,
    kInt64List = 10,
    kDoubleList = 11,
    kList = 12,
    kMap = 13,
};

// Scalars and lists are copied straight from memory, which gives the wire's byte order only on a
// little-endian machine.
static_assert(std::endian::native == std::endian::little, "the wire format is little-endian");

template <typename T> void appendScalar(std::vector<uint8_t> &out, T value) {
    const auto *bytes = reinterpret_cast<const uint8_t *>(&value);
    out.insert(out.end(), bytes, bytes + sizeof(T));
}

// Picks the shortest form. In hex, 253 is the single byte FD, 254 becomes FE FE 00, and 65536
// becomes FF 00 00 01 00. Since 254 and 255 mark the longer forms, they cannot stand for
// themselves in one byte.
void writeSize(std::vector<uint8_t> &out, size_t size) {
    if (size < 254) {
        out.push_back(static_cast<uint8_t>(size));
    } else if (size <= 0xFFFF) {
        out.push_back(254);
        appendScalar<uint16_t>(out, static_cast<uint16_t>(size));
    } else if (size <= std::numeric_limits<uint32_t>::max()) {
        out.push_back(255);
        appendScalar<uint32_t>(out, static_cast<uint32_t>(size));
    } else {
        throw CodecError("value too large to encode");
    }
}

// The size counts elements, not bytes: two int32 values give the size 2 and then 8 bytes, with no
// padding between.
template <typename T> void writeScalarList(std::vector<uint8_t> &out, const std::vector<T> &list) {
    writeSize(out, list.size());
    const auto *bytes = reinterpret_cast<const uint8_t *>(list.data());
    out.insert(out.end(), bytes, bytes + list.size() * sizeof(T));
}

}  // namespace

std::vector<uint8_t> StandardMessageCodec::encode(const EncodableValue &value) {
    std::vector<uint8_t> out;
    writeValue(out, value);
    return out;
}

EncodableValue StandardMessageCodec::decode(const uint8_t *data, size_t size) {
    Reader reader(data, size);
    EncodableValue value = reader.readValue();
    if (!reader.atEnd())
        throw CodecError("stray bytes after the message");
    return value;
}

void StandardMessageCodec::writeValue(std::vector<uint8_t> &out, const EncodableValue &value) {
    // The overload follows the type held, not the number: 5 as int32_t takes 5 bytes with its tag,
    // as int64_t it takes 9, and each comes back as the type it was.
    struct Writer {
        std::vector<uint8_t> &out;
        void operator()(std::monostate) { out.push_back(kNull); }
        void operator()(bool v) { out.push_back(v ? kTrue : kFalse); }
        void operator()(int32_t v) {
            out.push_back(kInt32);
            appendScalar(out, v);
        }
        void operator()(int64_t v) {
            out.push_back(kInt64);
            appendScalar(out, v);
        }
        void operator()(double v) {
            out.push_back(kDouble);
            appendScalar(out, v);
        }
        void operator()(const std::string &v) {
            out.push_back(kString);
            writeSize(out, v.size());
            out.insert(out.end(), v.begin(), v.end());
        }
        void operator()(const std::vector<uint8_t> &v) {
            out.push_back(kBytes);
            writeScalarList(out, v);
        }
        void operator()(const std::vector<int32_t> &v) {
            out.push_back(kInt32List);
            writeScalarList(out, v);
        }
        void operator()(const std::vector<int64_t> &v) {
            out.push_back(kInt64List);
            writeScalarList(out, v);
        }
        void operator()(const std::vector<double> &v) {
            out.push_back(kDoubleList);
            writeScalarList(out, v);
        }
        void operator()(const EncodableList &v) {
            out.push_back(kList);
            writeSize(out, v.size());
            for (const auto &item : v)
                writeValue(out, item);
        }
        void operator()(const EncodableMap &v) {
            out.push_back(kMap);
            // The size counts pairs, so a map of 3 entries is followed by 6 values.
            writeSize(out, v.size());
            for (const auto &[key, item] : v) {
                writeValue(out, key);
                writeValue(out, item);
            }
        }
    };
    std::visit(Writer{out}, value.variant());
}

uint8_t StandardMessageCodec::Reader::readByte() {
    if (_pos >= _size)
        throw CodecError("message ends too early");
    return _data[_pos++];
}

void StandardMessageCodec::Reader::readBytes(void *target, size_t count) {
    // Compared with the rest instead of adding count to _pos, which could overflow. As _pos never
    // passes _size, remaining() cannot wrap.
    if (count > remaining())
        throw CodecError("message ends too early");
    // An empty list may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (count > 0)
        std::memcpy(target, _data + _pos, count);
    _pos += count;
}

// Copies the bytes out because a value can start at any offset, where a cast pointer could be
// misaligned.
template <typename T> T StandardMessageCodec::Reader::readScalar() {
    T value;
    readBytes(&value, sizeof(T));
    return value;
}

// Longer forms are accepted for small sizes too: FE 05 00 reads as 5, just like the single byte
// 05.
size_t StandardMessageCodec::Reader::readSize() {
    const uint8_t first = readByte();
    if (first < 254)
        return first;
    if (first == 254)
        return readScalar<uint16_t>();
    return readScalar<uint32_t>();
}

template <typename T> std::vector<T> StandardMessageCodec::Reader::readScalarList() {
    const size_t count = readSize();
    // Dividing avoids an overflow of count * sizeof(T), and the check comes before the allocation.
    // With 20 bytes left, 5 int32 values pass and 6 throw.
    if (count > remaining() / sizeof(T))
        throw CodecError("list size beyond the message");
    std::vector<T> list(count);
    readBytes(list.data(), count * sizeof(T));
    return list;
}

EncodableValue StandardMessageCodec::Reader::readValue(int depth) {
    const uint8_t type = readByte();
    switch (type) {
    case kNull:
        return EncodableValue();
    case kTrue:
        return EncodableValue(true);
    case kFalse:
        return EncodableValue(false);
    case kInt32:
        return EncodableValue(readScalar<int32_t>());
    case kInt64:
        return EncodableValue(readScalar<int64_t>());
    case kDouble:
        return EncodableValue(readScalar<double>());
    case kString: {
        const size_t length = readSize();
        if (length > remaining())
            throw CodecError("string size beyond the message");
        std::string text(reinterpret_cast<const char *>(_data + _pos), length);
        _pos += length;
        return EncodableValue(std::move(text));
    }
    case kBytes:
        return EncodableValue(readScalarList<uint8_t>());
    case kInt32List:
        return EncodableValue(readScalarList<int32_t>());
    case kInt64List:
        return EncodableValue(readScalarList<int64_t>());
    case kDoubleList:
        return EncodableValue(readScalarList<double>());
    case kList:
    case kMap: {
        // The outermost value has depth 0, so 256 containers can be nested and the 257th throws; a
        // scalar inside the 256th is still read.
        if (depth >= kMaxDepth)
            throw CodecError("values nested too deep");
        const size_t count = readSize();
        // Every value takes at least one byte: a count beyond the rest cannot be honest.
        const size_t perItem = type == kMap ? 2 : 1;
        // Checked before reserve, so a false count cannot request a huge allocation. A map entry
        // needs two values: with 9 bytes left, at most 4 entries pass.
        if (count > remaining() / perItem)
            throw CodecError("container size beyond the message");
        if (type == kList) {
            EncodableList list;
            list.reserve(count);
            for (size_t i = 0; i < count; ++i)
                list.push_back(readValue(depth + 1));
            return EncodableValue(std::move(list));
        }
        EncodableMap map;
        for (size_t i = 0; i < count; ++i) {
            // Key and value are read in separate statements because the order of evaluating call
            // arguments is not fixed, and the key comes first in the bytes.
            EncodableValue key = readValue(depth + 1);
            EncodableValue value = readValue(depth + 1);
            // When a key is repeated in the message, its last value wins.
            map.insert_or_assign(std::move(key), std::move(value));
        }
        return EncodableValue(std::move(map));
    }
    default:
        throw CodecError("unknown value type " + std::to_string(type));
    }
}

}  // namespace kelu::runner
