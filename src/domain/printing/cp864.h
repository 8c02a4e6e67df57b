// Arabic text to code page 864: letters shaped into the presentation forms the code page holds
// and, for right-to-left printing, put into the order the printer lays them down.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace kelu {

// One byte per code point, except lam followed by an alef, which gives one ligature byte.
// `rtl` false: reading order; true: visual order (leftmost byte first). Never fails: a code
// point the code page lacks becomes "?".
std::vector<std::uint8_t> arabicToCp864(std::string_view text, bool rtl);

// The code page byte of a Unicode code point, or none.
std::optional<std::uint8_t> cp864ByteOf(char32_t codePoint);

// The Unicode code point of a code page byte, or none for the six unassigned bytes.
std::optional<char32_t> cp864ToUnicode(std::uint8_t byte);

}  // namespace kelu
