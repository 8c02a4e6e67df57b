// Quantities typed into the stock documents' fields, read strictly: the trimmed text must be a
// plain decimal number in Latin digits with an optional point and an optional leading minus
// ("12", "0.125", "-3", ".5"). Thousands separators, a decimal comma ("1,5"), Arabic-Indic
// digits, exponents and anything else read as no number, so a quantity is never guessed.
// Qt-free.
#pragma once

#include <optional>
#include <string_view>

namespace kelu::stock {

std::optional<double> readStrictQuantity(std::string_view text);

// A quantity a document line may carry: read strictly and greater than zero.
std::optional<double> readLineQuantity(std::string_view text);

}  // namespace kelu::stock
