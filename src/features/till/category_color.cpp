#include "features/till/category_color.h"

#include <array>

namespace kelu {

QColor categoryColor(std::optional<std::int64_t> groupId) {
    static const std::array<QColor, 8> colours{QColor(0x25, 0x63, 0xEB), QColor(0x16, 0xA3, 0x4A), QColor(0xF5, 0x9E, 0x0B),
                                               QColor(0x7C, 0x3A, 0xED), QColor(0xDB, 0x27, 0x77), QColor(0x08, 0x91, 0xB2),
                                               QColor(0xEA, 0x58, 0x0C), QColor(0x4F, 0x46, 0xE5)};
    if (!groupId) return colours[0];
    // The remainder of a negative id is negative: its absolute value picks the colour.
    const std::int64_t index = *groupId % 8;
    return colours[static_cast<std::size_t>(index < 0 ? -index : index)];
}

}  // namespace kelu
