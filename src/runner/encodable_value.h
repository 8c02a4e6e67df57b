// The values that travel over method channels: null, bool, 32/64-bit integers, doubles, UTF-8
// strings, byte buffers, typed numeric lists, lists and maps of values.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace kelu::runner {

class EncodableValue;
using EncodableList = std::vector<EncodableValue>;
using EncodableMap = std::map<EncodableValue, EncodableValue>;

using EncodableVariant =
    std::variant<std::monostate, bool, int32_t, int64_t, double, std::string, std::vector<uint8_t>,
                 std::vector<int32_t>, std::vector<int64_t>, std::vector<double>, EncodableList,
                 EncodableMap>;

class EncodableValue {
public:
    EncodableValue() = default;
    template <typename T,
              typename = std::enable_if_t<!std::is_same_v<std::decay_t<T>, EncodableValue> &&
                                          std::is_constructible_v<EncodableVariant, T &&>>>
    EncodableValue(T &&value) : _value(std::forward<T>(value)) {}
    // Text is a string, never a bool.
    EncodableValue(const char *text) : _value(std::string(text)) {}
    EncodableValue(std::string_view text) : _value(std::string(text)) {}

    const EncodableVariant &variant() const { return _value; }
    size_t index() const { return _value.index(); }
    template <typename T> bool is() const { return std::holds_alternative<T>(_value); }
    template <typename T> const T *getIf() const { return std::get_if<T>(&_value); }
    template <typename T> T *getIf() { return std::get_if<T>(&_value); }

    bool isNull() const { return is<std::monostate>(); }
    // An int32 or an int64 value, and its integer.
    bool isInteger() const { return is<int32_t>() || is<int64_t>(); }
    int64_t integerValue() const {
        if (const auto *v = getIf<int32_t>())
            return *v;
        return std::get<int64_t>(_value);
    }

    // A total order for map keys: by kind, then by value (lists and maps element by element).
    friend bool operator<(const EncodableValue &a, const EncodableValue &b);
    friend bool operator==(const EncodableValue &a, const EncodableValue &b);

private:
    EncodableVariant _value;
};

}  // namespace kelu::runner
