// RstReply: what a typed gateway call gives a screen: the call's result, or the failure with its
// code of the table RstError (none for a peer's code this program does not know), its message and
// its details. A screen shows a failure with rstErrorText (restaurant/rst_error_text.h).
#pragma once

#include "restaurant/domain/rst_exception.h"

#include <optional>
#include <utility>

namespace kelu {

template <typename T>
class RstReply {
public:
    static RstReply of(T value) {
        RstReply out;
        out._value.emplace(std::move(value));
        return out;
    }
    static RstReply failed(RstException failure) {
        RstReply out;
        out._failure.emplace(std::move(failure));
        return out;
    }

    bool ok() const { return _value.has_value(); }
    // Only when ok().
    const T &value() const { return *_value; }
    // Only when not ok().
    const RstException &failure() const { return *_failure; }
    // The failure's code; none when ok() or when the code is not one of the table.
    std::optional<RstError> error() const { return _failure ? _failure->error() : std::nullopt; }

private:
    RstReply() = default;

    std::optional<T> _value;
    std::optional<RstException> _failure;
};

}  // namespace kelu
