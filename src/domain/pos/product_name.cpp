/*
 * Picks the product name for a UI language and trims it, going back to the main name when the
 * chosen one is missing or blank.
 */
#include "domain/pos/product_name.h"

#include "base/text/trimmed.h"

namespace kelu {

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && isAsciiSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isAsciiSpace(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace

std::string productDisplayName(const std::string &name, const std::optional<std::string> &nameEn,
                               const std::optional<std::string> &nameHe, std::string_view language) {
    std::optional<std::string_view> chosen;
    if (language == "en") {
        if (nameEn) chosen = *nameEn;
    } else if (language == "he") {
        if (nameHe) chosen = *nameHe;
    } else {
        chosen = name;
    }
    if (chosen) {
        const std::string_view trimmed = trim(*chosen);
        if (!trimmed.empty()) return std::string(trimmed);
    }
    // The fallback is returned untrimmed: for "en" with an English name of two spaces, the main
    // name comes back exactly as stored.
    return name;
}

}  // namespace kelu
