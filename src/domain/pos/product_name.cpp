#include "domain/pos/product_name.h"

namespace kelu {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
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
    return name;
}

}  // namespace kelu
