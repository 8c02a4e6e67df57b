#include "domain/pricing/pos_price_list.h"

#include "domain/pricing/pricing_readers.h"

const PosPriceList *findPriceList(const std::vector<PosPriceList> &lists, std::int64_t id) {
    for (const PosPriceList &list : lists) {
        if (list.id == id) return &list;
    }
    return nullptr;
}

std::vector<PosPriceList> PosPriceList::decode(std::optional<std::string_view> text) {
    std::vector<PosPriceList> out;
    if (!text || text->empty()) return out;
    const Json root = Json::parse(*text, nullptr, false);
    if (!root.is_array()) return out;
    for (const Json &element : root) {
        if (!element.is_object()) continue;
        const auto id = pricing_readers::integer(jsonField(element, "id"));
        if (!id) continue;
        PosPriceList list;
        list.id = *id;
        list.parentId = pricing_readers::integer(jsonField(element, "parent_id"));
        list.parentAdjustmentPercent = pricing_readers::num(jsonField(element, "parent_adjustment_percent"), 0);
        const Json &primary = jsonField(element, "is_primary");
        list.isPrimary = primary.is_boolean() && primary.get<bool>();
        bool replaced = false;
        for (PosPriceList &existing : out) {
            if (existing.id == list.id) {
                existing = list;
                replaced = true;
                break;
            }
        }
        if (!replaced) out.push_back(list);
    }
    return out;
}
