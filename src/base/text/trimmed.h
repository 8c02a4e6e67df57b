// A text without the blanks at its two ends. Qt-free.
#pragma once

#include <string>
#include <string_view>

namespace kelu {

// The blanks trimmed() drops: space, tab, line feed, carriage return, form feed, vertical tab.
constexpr bool isAsciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string trimmed(std::string_view text);

}  // namespace kelu
