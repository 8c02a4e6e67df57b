// Readings of a weighed-item barcode from a label scale: a 6-digit product code and a weight in
// grams. It only reads the text; looking the code up is the caller's work.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelu {

struct ScaleBarcode {
    std::string barcode;     // the product code, exactly 6 digits (leading zeros kept)
    std::int64_t grams = 0;  // positive

    // Zero, one or two readings, in the order they should be tried.
    static std::vector<ScaleBarcode> candidates(std::string_view text);
    // True when the text has 12 or 13 characters and its last digit is checkDigit of the others.
    static bool validCheckDigit(std::string_view text);
    // The GS1 mod-10 check digit of a digit text, as one character.
    static std::string checkDigit(std::string_view digits);

    friend bool operator==(const ScaleBarcode &, const ScaleBarcode &) = default;
};

}  // namespace kelu
