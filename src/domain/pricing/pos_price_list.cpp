/*
 * Decodes the stored price lists into a vector and finds one by id. forEachRecord supplies each
 * record with its id, and the callback fills a list and stores it.
 */
#include "domain/pricing/pos_price_list.h"

#include "domain/pricing/pricing_readers.h"

namespace kelu {

// The pointer refers into the caller's vector, so it must not be used after that vector is changed
// or destroyed.
const PosPriceList *findPriceList(const std::vector<PosPriceList> &lists, std::int64_t id) {
    for (const PosPriceList &list : lists) {
        if (list.id == id) return &list;
    }
    return nullptr;
}

std::vector<PosPriceList> PosPriceList::decode(std::optional<std::string_view> text) {
    std::vector<PosPriceList> out;
    pricing_readers::forEachRecord(text, [&out](const Json &element, std::int64_t id) {
        PosPriceList list;
        list.id = id;
        list.parentId = pricing_readers::integer(jsonField(element, "parent_id"));
        list.parentAdjustmentPercent = pricing_readers::num(jsonField(element, "parent_adjustment_percent"), 0);
        const Json &primary = jsonField(element, "is_primary");
        // Only a JSON true marks a primary list; 1 or "true" does not.
        list.isPrimary = primary.is_boolean() && primary.get<bool>();
        bool replaced = false;
        for (PosPriceList &existing : out) {
            if (existing.id == list.id) {
                // The whole entry is overwritten, with no field merged from the earlier record.
                existing = list;
                replaced = true;
                break;
            }
        }
        if (!replaced) out.push_back(list);
    });
    return out;
}

}  // namespace kelu
