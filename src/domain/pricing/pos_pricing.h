// The price of one product for a price list, a sales unit and a quantity, worked out offline
// from the product's stored units and price rows and the store's price lists. Floating point
// throughout; it never throws.
#pragma once

#include "domain/pricing/pos_price_list.h"
#include "domain/pricing/pos_unit.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace kelu {

class PosPricing {
public:
    PosPricing(std::vector<nlohmann::ordered_json> prices, std::vector<PosUnit> units,
               std::vector<PosPriceList> lists);
    ~PosPricing();
    PosPricing(const PosPricing &);
    PosPricing(PosPricing &&) noexcept;
    PosPricing &operator=(const PosPricing &);
    PosPricing &operator=(PosPricing &&) noexcept;

    // From the product row's "prices_json" and "units_json" texts and the decoded price lists.
    static PosPricing fromJson(std::vector<PosPriceList> lists, std::string_view pricesText,
                               std::string_view unitsText);

    // The unit price, or none when no row applies (the caller then falls back to the product's
    // sale price times the unit's factor).
    std::optional<double> price(std::optional<std::int64_t> listId,
                                std::optional<std::int64_t> itemUnitId = std::nullopt, double qty = 1) const;

    const PosUnit *unitById(std::optional<std::int64_t> id) const;
    const PosUnit *unitForBarcode(std::string_view code) const;

    const std::vector<nlohmann::ordered_json> &prices() const { return _prices; }
    const std::vector<PosUnit> &units() const { return _units; }
    const std::vector<PosPriceList> &lists() const { return _lists; }

private:
    std::optional<double> _resolve(std::optional<std::int64_t> listId, std::optional<std::int64_t> unitId,
                                   int depth, double qty) const;
    const PosPriceList *_primary() const;

    std::vector<nlohmann::ordered_json> _prices;
    std::vector<PosUnit> _units;
    std::vector<PosPriceList> _lists;
};

}  // namespace kelu
