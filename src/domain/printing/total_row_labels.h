// The built-in labels of total rows in Arabic, English and Hebrew.
#pragma once

#include <string>

namespace kelu {

// The label of `key` in `lang`, else its Arabic label; a key without a built-in label is its
// own label.
std::string builtInRowLabel(const std::string &key, const std::string &lang);

}  // namespace kelu
