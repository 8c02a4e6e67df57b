// A text without the blanks at its two ends. Qt-free.
#pragma once

#include <string>
#include <string_view>

namespace kelu {

std::string trimmed(std::string_view text);

}  // namespace kelu
