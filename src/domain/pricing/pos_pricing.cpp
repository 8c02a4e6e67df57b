/*
 * Finds the price of an item for a price list, unit and quantity from its JSON price rows. price
 * treats the primary list as "no list id" and calls _resolve, which tries rows of the unit, then
 * rows without a unit, then the parent list. tier picks the quantity step within each group of
 * rows. Units are also found by id or barcode.
 */
#include "domain/pricing/pos_pricing.h"

#include "domain/pricing/pricing_readers.h"

namespace kelu {

namespace {

using pricing_readers::integer;

// The row with the largest qualifying minimum quantity (the first on equal minimums).
std::optional<double> tier(const std::vector<const Json *> &rows, double qty) {
    const Json *best = nullptr;
    double bestMin = 0;
    for (const Json *row : rows) {
        const double minQty = pricing_readers::num(jsonField(*row, "min_qty"), 1);
        // A minimum of 1 or less qualifies for every quantity, so 0.5 still gets the base row.
        // With minimums 1 and 10, a quantity of 12 takes the row for 10.
        if (qty < minQty && minQty > 1) continue;
        if (best == nullptr || minQty > bestMin) {
            best = row;
            bestMin = minQty;
        }
    }
    if (best == nullptr) return std::nullopt;
    return pricing_readers::num(jsonField(*best, "price"), 0);
}

}  // namespace

PosPricing::PosPricing(std::vector<Json> prices, std::vector<PosUnit> units, std::vector<PosPriceList> lists)
    : _prices(std::move(prices)), _units(std::move(units)), _lists(std::move(lists)) {}
PosPricing::~PosPricing() = default;
PosPricing::PosPricing(const PosPricing &) = default;
PosPricing::PosPricing(PosPricing &&) noexcept = default;
PosPricing &PosPricing::operator=(const PosPricing &) = default;
PosPricing &PosPricing::operator=(PosPricing &&) noexcept = default;

PosPricing PosPricing::fromJson(std::vector<PosPriceList> lists, std::string_view pricesText,
                                std::string_view unitsText) {
    std::vector<Json> prices;
    if (!pricesText.empty()) {
        // Malformed text gives a discarded value instead of an exception, and the array test then
        // leaves the prices empty.
        const Json root = Json::parse(pricesText, nullptr, false);
        if (root.is_array()) {
            for (const Json &row : root) {
                if (row.is_object()) prices.push_back(row);
            }
        }
    }
    return PosPricing(std::move(prices), PosUnit::decode(unitsText), std::move(lists));
}

const PosPriceList *PosPricing::_primary() const {
    for (const PosPriceList &list : _lists) {
        if (list.isPrimary) return &list;
    }
    return nullptr;
}

std::optional<double> PosPricing::price(std::optional<std::int64_t> listId,
                                        std::optional<std::int64_t> itemUnitId, double qty) const {
    const PosPriceList *primary = _primary();
    // Rows of the primary list are looked up as rows without a list id, so its own id has to be
    // cleared first.
    if (listId && primary != nullptr && *listId == primary->id) listId.reset();
    if (auto resolved = _resolve(listId, itemUnitId, 0, qty)) return resolved;
    // A list that yields nothing, even through its parents, falls back to the primary prices. When
    // the id is already cleared, that search has just been done.
    if (listId) return _resolve(std::nullopt, itemUnitId, 0, qty);
    return std::nullopt;
}

std::optional<double> PosPricing::_resolve(std::optional<std::int64_t> listId, std::optional<std::int64_t> unitId,
                                           int depth, double qty) const {
    // Bounds the walk through parents to five levels, so lists that name each other as parent
    // cannot recurse forever.
    if (depth >= 5) return std::nullopt;

    std::vector<const Json *> candidates;
    for (const Json &row : _prices) {
        // Both sides are optionals: with no list id, the rows whose own list id reads as none
        // match.
        if (integer(jsonField(row, "price_list_id")) == listId) candidates.push_back(&row);
    }

    if (unitId) {
        std::vector<const Json *> unitRows;
        for (const Json *row : candidates) {
            if (integer(jsonField(*row, "item_unit_id")) == unitId) unitRows.push_back(row);
        }
        if (auto p = tier(unitRows, qty)) return p;
    }

    std::vector<const Json *> unitFree;
    for (const Json *row : candidates) {
        if (jsonField(*row, "item_unit_id").is_null()) unitFree.push_back(row);
    }
    if (auto p = tier(unitFree, qty)) {
        const PosUnit *unit = unitById(unitId);
        // A row without a unit is priced per base unit: a price of 2 and a factor of 12 give 24.
        // An unknown or absent unit leaves the price unscaled.
        return *p * (unit != nullptr ? unit->factor : 1.0);
    }

    // No list id stands for the primary list here too, so that list can inherit from a parent of
    // its own.
    const PosPriceList *inheriting = listId ? findPriceList(_lists, *listId) : _primary();
    if (inheriting != nullptr && inheriting->parentId) {
        std::optional<std::int64_t> parent = inheriting->parentId;
        const PosPriceList *parentList = findPriceList(_lists, *parent);
        // The same translation as in price: a primary parent must be searched as "no list id" to
        // match its rows.
        if (parentList != nullptr && parentList->isPrimary) parent.reset();
        if (auto p = _resolve(parent, unitId, depth + 1, qty)) {
            // Adjustments compound on the way back: 100 with 10 % gives 110, and a further 5 %
            // below that gives 115.5.
            return *p * (1 + inheriting->parentAdjustmentPercent / 100);
        }
    }
    return std::nullopt;
}

// The result points into this object's units and must not outlive them.
const PosUnit *PosPricing::unitById(std::optional<std::int64_t> id) const {
    if (!id) return nullptr;
    for (const PosUnit &unit : _units) {
        if (unit.id == *id) return &unit;
    }
    return nullptr;
}

const PosUnit *PosPricing::unitForBarcode(std::string_view code) const {
    // The code must match a barcode exactly, and the first unit in order wins when two share one.
    for (const PosUnit &unit : _units) {
        for (const std::string &barcode : unit.barcodes) {
            if (barcode == code) return &unit;
        }
    }
    return nullptr;
}

}  // namespace kelu
