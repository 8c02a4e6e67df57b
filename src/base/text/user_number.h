// Numbers typed by users: Arabic-Indic and Extended Arabic-Indic digits, the Arabic decimal and
// thousands separators, decimal commas ("12,5"), thousands commas ("1,234"), blanks and no-break
// spaces between groups and the minus sign U+2212. Qt-free.
#pragma once

#include <optional>
#include <string_view>

namespace kelu {

// The number in `text` (UTF-8), or none when it is absent, empty or cannot be read. A comma
// after the decimal point ("1.234,5") makes the text unreadable: the two separators contradict
// each other, so no number is guessed.
std::optional<double> parseUserNumber(std::optional<std::string_view> text);

// parseUserNumber, 0 when that gives none.
double userNumberOrZero(std::optional<std::string_view> text);

}  // namespace kelu
