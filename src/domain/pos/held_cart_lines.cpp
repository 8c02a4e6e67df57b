/*
 * Turns cart lines into a JSON text and back, checking the numbers of each object before
 * CartLine::fromJson reads it.
 */
#include "domain/pos/held_cart_lines.h"

#include <array>

namespace kelu {

namespace {

constexpr std::array<std::string_view, 7> kNumericKeys = {"qty",      "price",        "discount_v", "discount_p",
                                                          "min_price", "tax_rate", "item_unit_id"};

bool numbersReadable(const Json &element) {
    for (std::string_view key : kNumericKeys) {
        const Json &value = jsonField(element, key);
        if (!value.is_null() && !value.is_number()) return false;
    }
    return true;
}

}  // namespace

std::string encodeHeldLines(const std::vector<CartLine> &lines) {
    Json array = Json::array();
    for (const CartLine &line : lines) array.push_back(line.toJson());
    return array.dump();
}

std::vector<CartLine> decodeHeldLines(std::string_view text) {
    // With false as the last argument a syntax error gives a discarded value instead of an
    // exception; that is no array, so the next line returns no lines.
    const Json root = Json::parse(text, nullptr, false);
    if (!root.is_array()) return {};
    std::vector<CartLine> lines;
    for (const Json &element : root) {
        if (!element.is_object()) continue;
        // A "qty" of "2" written as text also drops the lines already read.
        if (!numbersReadable(element)) return {};
        lines.push_back(CartLine::fromJson(element));
    }
    return lines;
}

}  // namespace kelu
