#include "base/json/compact_json_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kelu {

namespace {

using Json = nlohmann::ordered_json;

// The length of the well-formed UTF-8 sequence starting at `at` (a byte of 0x80 or more), or 0
// when none starts there (an overlong form, a surrogate, a value past U+10FFFF, a cut sequence).
std::size_t sequenceLength(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        else if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        else if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (at + length > text.size()) return 0;
    if (byte(at + 1) < low || byte(at + 1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
    return length;
}

struct InvalidText {};

// `text` quoted, escaped as the library escapes it with its UTF-8 kept: the quote, the backslash
// and the control characters, these by name where JSON has one and otherwise as \u00xx.
void writeString(std::string &out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    std::size_t from = 0; // the start of the run not yet copied
    std::size_t i = 0;
    while (i < text.size()) {
        const auto ch = static_cast<unsigned char>(text[i]);
        if (ch >= 0x80) {
            const std::size_t length = sequenceLength(text, i);
            if (length == 0) throw InvalidText{};
            i += length;
            continue;
        }
        if (ch >= 0x20 && ch != '"' && ch != '\\') {
            ++i;
            continue;
        }
        out.append(text.data() + from, i - from);
        switch (ch) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\f': out += "\\f"; break;
        case '\r': out += "\\r"; break;
        default:
            out += "\\u00";
            out += kHex[ch >> 4];
            out += kHex[ch & 0x0F];
        }
        from = ++i;
    }
    out.append(text.data() + from, text.size() - from);
    out += '"';
}

template <typename Integer> void writeInteger(std::string &out, Integer value) {
    std::array<char, 24> digits;
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    out.append(digits.data(), std::size_t(end - digits.data()));
}

void writeValue(std::string &out, const Json &value) {
    switch (value.type()) {
    case Json::value_t::object: {
        const auto &members = value.get_ref<const Json::object_t &>();
        out += '{';
        bool first = true;
        for (const auto &[key, member] : members) {
            if (!first) out += ',';
            first = false;
            writeString(out, key);
            out += ':';
            writeValue(out, member);
        }
        out += '}';
        return;
    }
    case Json::value_t::array: {
        out += '[';
        bool first = true;
        for (const Json &element : value.get_ref<const Json::array_t &>()) {
            if (!first) out += ',';
            first = false;
            writeValue(out, element);
        }
        out += ']';
        return;
    }
    case Json::value_t::string: writeString(out, value.get_ref<const std::string &>()); return;
    case Json::value_t::boolean: out += value.get<bool>() ? "true" : "false"; return;
    case Json::value_t::null: out += "null"; return;
    case Json::value_t::number_integer: writeInteger(out, value.get<std::int64_t>()); return;
    case Json::value_t::number_unsigned: writeInteger(out, value.get<std::uint64_t>()); return;
    case Json::value_t::number_float: {
        const double number = value.get<double>();
        if (!std::isfinite(number)) {
            out += "null";
            return;
        }
        std::array<char, 64> digits;
        const char *end = nlohmann::detail::to_chars(digits.data(), digits.data() + digits.size(), number);
        out.append(digits.data(), std::size_t(end - digits.data()));
        return;
    }
    default: out += value.dump(); return; // bytes and the discarded value: rare, as the library writes them
    }
}

} // namespace

std::string compactJsonText(const Json &value) {
    std::string out;
    out.reserve(256);
    try {
        writeValue(out, value);
    } catch (const InvalidText &) {
        return value.dump(); // throws the library's own error for the text
    }
    return out;
}

}  // namespace kelu
