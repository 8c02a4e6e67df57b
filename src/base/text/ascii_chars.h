// Character classes of plain ASCII, whatever the C library's locale says.
#pragma once

namespace kelu {

// The blanks trimmed() drops: space, tab, line feed, carriage return, form feed, vertical tab.
constexpr bool isAsciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

constexpr bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace kelu
