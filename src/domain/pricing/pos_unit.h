// One sales unit of a product (piece, pack, box), from the product's stored "units_json".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelu {

struct PosUnit {
    std::int64_t id = 0;
    std::string name;
    double factor = 1;  // base units in this unit
    bool isDefaultSales = false;
    std::vector<std::string> barcodes;

    // The units of a stored text; unreadable text gives none, units without an integer id are
    // skipped; never throws.
    static std::vector<PosUnit> decode(std::optional<std::string_view> text);

    friend bool operator==(const PosUnit &, const PosUnit &) = default;
};

}  // namespace kelu
