// FilterArg: an argument of a filter value's copyWith that tells "not given" (keep the field)
// from "given as none" (clear it) and from a value. A plain std::optional cannot: an empty
// optional would have to mean both. Qt-free.
//
//     state.copyWith({.status = FilterArg<std::string>::none()});     // clears the status
//     state.copyWith({.status = FilterArg<std::string>::of("draft")});
//     state.copyWith({});                                              // keeps everything
#pragma once

#include <optional>
#include <utility>

namespace kelu {

template <typename T>
class FilterArg {
public:
    FilterArg() = default;  // not given
    static FilterArg none() { return FilterArg(std::optional<T>()); }
    static FilterArg of(T value) { return FilterArg(std::optional<T>(std::move(value))); }
    // A value or none, as given.
    static FilterArg given(std::optional<T> value) { return FilterArg(std::move(value)); }

    bool isGiven() const { return _given; }
    const std::optional<T> &value() const { return _value; }
    // The field after the change: the given value (none included) or the old one.
    std::optional<T> applyTo(const std::optional<T> &old) const { return _given ? _value : old; }
    // The field after a change that cannot clear it: a given value, else the old one.
    T keepOr(const T &old) const { return _given && _value ? *_value : old; }

private:
    explicit FilterArg(std::optional<T> value) : _given(true), _value(std::move(value)) {}
    bool _given = false;
    std::optional<T> _value;
};

}  // namespace kelu
