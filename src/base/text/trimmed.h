// A text without the blanks at its two ends. Qt-free.
#pragma once

#include "base/text/ascii_chars.h"

#include <string>
#include <string_view>

namespace kelu {

std::string trimmed(std::string_view text);

}  // namespace kelu
