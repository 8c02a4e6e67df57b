// UTF-8 text to Unicode code points; a malformed sequence gives one U+FFFD.
#pragma once

#include <string_view>
#include <vector>

namespace kelu {

std::vector<char32_t> utf8CodePoints(std::string_view text);

}  // namespace kelu
