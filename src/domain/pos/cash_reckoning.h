// The arithmetic of a cash drawer at the till: reading an amount a cashier typed (a float or a
// count), telling a difference as short, over or matched, and the time a shift has been open.
// Qt-free.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelu {

// Differences within this of zero count as matched.
inline constexpr double kOverShortTolerance = 0.005;

enum class OverShort { shortage, surplus, matched };

// Below -0.005 short, above 0.005 over, else matched (the difference taken to a billionth).
OverShort classifyOverShort(double difference);

// A cash amount as typed: read by the user-number parser (Arabic-Indic digits, the Arabic
// decimal separator, blanks around), none when it is empty, unreadable or negative.
std::optional<double> readCashAmount(std::string_view text);

// Hours (no leading zero, no cap), ":" and two-digit minutes; a negative span counts as 0.
std::string shiftElapsedText(std::int64_t seconds);

}  // namespace kelu
