// The name shown for a product in a UI language: English for "en", Hebrew for "he", else the
// main (Arabic) name; a missing or blank translation falls back to the main name as stored.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kelu {

std::string productDisplayName(const std::string &name, const std::optional<std::string> &nameEn,
                               const std::optional<std::string> &nameHe, std::string_view language);

// For any product row with the fields name, nameEn and nameHe.
struct ProductLocalizedName {
    template <typename Row>
    static std::string displayName(const Row &row, std::string_view language) {
        return productDisplayName(row.name, row.nameEn, row.nameHe, language);
    }
};

}  // namespace kelu
