// The server's POS settings as the till keeps them ("v2_pos_settings" of the sync metadata).
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelu {

struct PosSettings {
    std::string currency = "ILS";        // sale currency code, as the server wrote it
    std::string cashRounding = "0";      // cash-rounding step as decimal text; "0" means none
    bool pricesIncludeTax = true;
    std::string defaultTaxRate = "0";    // decimal text
    std::optional<std::int64_t> priceListId;

    // The defaults for absent, blank, non-JSON or non-object text; never throws.
    static PosSettings decode(std::optional<std::string_view> text);
    static PosSettings fromJson(const nlohmann::ordered_json &object);

    friend bool operator==(const PosSettings &, const PosSettings &) = default;
};

}  // namespace kelu
