// The background of a product tile: one of eight colours picked by the product's group (its id's
// absolute value modulo 8); a product without a group takes the first.
#pragma once

#include <QColor>

#include <cstdint>
#include <optional>

namespace kelu {

QColor categoryColor(std::optional<std::int64_t> groupId);

}  // namespace kelu
