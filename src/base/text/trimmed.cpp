/*
 * Moves two indexes inward past std::isspace characters and copies what lies between; a text of
 * blanks alone gives "".
 */
#include "base/text/trimmed.h"

#include <cctype>

namespace kelu {

std::string trimmed(std::string_view text) {
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && std::isspace(static_cast<unsigned char>(text[first]))) ++first;
    while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1]))) --last;
    return std::string(text.substr(first, last - first));
}

}  // namespace kelu
