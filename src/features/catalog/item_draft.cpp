/*
 * Moves an item between the rest models and the form's texts, and turns those texts into the
 * request body. The price fields go into the draft first, one per list qualifyingLists returns;
 * for a stored item applyItem then fills that draft. While the user types, notePriceEdit records
 * the touched lists in changedLists, which itemBody reads to pick the prices of an edited item.
 * itemBody copies the primary flags as they stand, so markFirstPrimary has to run before it if a
 * primary barcode is to be ensured.
 */
#include "features/catalog/item_draft.h"

#include "base/text/number_text.h"
#include "base/text/trimmed.h"

#include <algorithm>

namespace kelu::features::catalog {

namespace {

Json idOrNull(const std::optional<std::int64_t> &id) { return id ? Json(*id) : Json(); }

// Blank text becomes null rather than 0, so "no minimum" and "a minimum of 0" stay different in
// the body.
Json numberOrNull(std::string_view text) {
    const std::optional<double> value = draftNumber(text);
    return value ? Json(*value) : Json();
}

Json textOrNull(const std::string &text) {
    const std::string value = trimmed(text);
    return value.empty() ? Json() : Json(value);
}

// The pointer leads into draft.prices and holds until that vector changes; null when no field
// stands for the list.
const ItemPriceField *priceFieldOf(const ItemDraft &draft, std::int64_t listId) {
    for (const ItemPriceField &field : draft.prices) {
        if (field.listId == listId) return &field;
    }
    return nullptr;
}

}  // namespace

std::vector<rest::PriceList> qualifyingLists(const std::vector<rest::PriceList> &lists) {
    std::vector<rest::PriceList> out;
    for (const rest::PriceList &list : lists) {
        if (list.type == "sales" && list.isActive && !list.parentId) out.push_back(list);
    }
    // A stable partition keeps the order within both halves: lists 4, 7 (default), 9 come out as
    // 7, 4, 9.
    std::stable_partition(out.begin(), out.end(), [](const rest::PriceList &list) { return list.isDefault; });
    return out;
}

// The character check turns away "1e5" and "1,5" before the parser sees them; how points and signs
// may be placed is left to parseDecimalText.
std::optional<double> draftNumber(std::string_view text) {
    const std::string value = trimmed(std::string(text));
    if (value.empty()) return std::nullopt;
    // Plain decimals only: digits, one point and a leading sign.
    if (value.find_first_not_of("0123456789.-") != std::string::npos) return std::nullopt;
    return parseDecimalText(value);
}

std::string draftNumberText(double value) { return inputNumber(value); }

void applyItem(ItemDraft &draft, const rest::Item &item) {
    draft.editing = true;
    draft.sku = item.sku;
    draft.name = item.name;
    draft.nameEn = item.nameEn.value_or("");
    draft.description = item.description.value_or("");
    // A stored 0 is shown as a number; an absent value alone gives an empty field, which itemBody
    // turns back into null.
    draft.minStock = item.minStock ? draftNumberText(*item.minStock) : "";
    draft.maxStock = item.maxStock ? draftNumberText(*item.maxStock) : "";
    draft.reorderQty = item.reorderQty ? draftNumberText(*item.reorderQty) : "";
    draft.type = item.type;
    draft.costMethod = item.costMethod;
    // Kept as stored even when the loaded lists do not hold them, so a save sends them back.
    draft.groupId = item.groupId;
    draft.brandId = item.brandId;
    draft.taxGroupId = item.taxGroupId;
    draft.baseUnitId = item.baseUnitId;
    draft.trackStock = item.trackStock;
    draft.allowNegativeStock = item.allowNegativeStock;
    draft.isActive = item.isActive;
    draft.isSellable = item.isSellable;
    draft.isPurchasable = item.isPurchasable;
    // A field without a stored price keeps the text it had. Filling does not go through
    // notePriceEdit, so loaded prices do not count as typed and are not sent back.
    for (ItemPriceField &field : draft.prices) {
        if (const auto price = item.prices.find(field.listId); price != item.prices.end()) field.text = draftNumberText(price->second);
    }
    draft.units.clear();
    for (const rest::ItemUnit &unit : item.units) {
        // With base unit 3 and stored units 3 and 5, one row remains, for 5. itemBody skips the
        // base unit again, since the user may choose another base after loading.
        if (item.baseUnitId && unit.unitId == *item.baseUnitId) continue;
        draft.units.push_back(ItemUnitRow{unit.unitId, draftNumberText(unit.factor), unit.isDefaultSales, unit.isDefaultPurchase});
    }
    draft.barcodes.clear();
    for (const rest::ItemBarcode &barcode : item.barcodes) {
        draft.barcodes.push_back(ItemBarcodeRow{barcode.barcode, barcode.unitId, barcode.isPrimary});
    }
    if (draft.barcodes.empty()) draft.barcodes.push_back(ItemBarcodeRow{{}, std::nullopt, true});
}

void notePriceEdit(ItemDraft &draft, std::int64_t listId) {
    // Typing in lists 7, 4 and 7 again leaves 7, 4: a list keeps its first place and is sent once.
    if (std::find(draft.changedLists.begin(), draft.changedLists.end(), listId) == draft.changedLists.end()) {
        draft.changedLists.push_back(listId);
    }
}

void markFirstPrimary(ItemDraft &draft) {
    ItemBarcodeRow *first = nullptr;
    for (ItemBarcodeRow &row : draft.barcodes) {
        // A blank row's flag does not count, because itemBody drops that row. With a blank primary
        // row and then "123", the "123" row is marked as well, and the body has one primary.
        if (trimmed(row.barcode).empty()) continue;
        if (row.isPrimary) return;
        if (!first) first = &row;
    }
    if (first) first->isPrimary = true;
}

Json itemBody(const ItemDraft &draft) {
    Json body = Json::object();
    body["name"] = trimmed(draft.name);
    body["name_en"] = textOrNull(draft.nameEn);
    body["type"] = draft.type;
    body["group_id"] = idOrNull(draft.groupId);
    body["brand_id"] = idOrNull(draft.brandId);
    body["base_unit_id"] = idOrNull(draft.baseUnitId);
    body["tax_group_id"] = idOrNull(draft.taxGroupId);
    body["cost_method"] = draft.costMethod;
    body["track_stock"] = draft.trackStock;
    body["allow_negative_stock"] = draft.allowNegativeStock ? Json(*draft.allowNegativeStock) : Json();
    body["min_stock"] = numberOrNull(draft.minStock);
    body["max_stock"] = numberOrNull(draft.maxStock);
    body["reorder_qty"] = numberOrNull(draft.reorderQty);
    body["description"] = textOrNull(draft.description);
    body["is_active"] = draft.isActive;
    body["is_sellable"] = draft.isSellable;
    body["is_purchasable"] = draft.isPurchasable;
    Json units = Json::array();
    for (const ItemUnitRow &row : draft.units) {
        // Rows with no unit chosen yet are left out, as is one equal to the base unit.
        if (!row.unitId || (draft.baseUnitId && *row.unitId == *draft.baseUnitId)) continue;
        units.push_back(Json{{"unit_id", *row.unitId},
                             {"factor", draftNumber(row.factor).value_or(1)},
                             {"is_default_sales", row.defaultSales},
                             {"is_default_purchase", row.defaultPurchase}});
    }
    body["units"] = units;
    Json barcodes = Json::array();
    for (const ItemBarcodeRow &row : draft.barcodes) {
        const std::string code = trimmed(row.barcode);
        if (code.empty()) continue;
        Json entry = Json::object();
        entry["barcode"] = code;
        if (row.unitId) entry["unit_id"] = *row.unitId;
        entry["is_primary"] = row.isPrimary;
        barcodes.push_back(entry);
    }
    body["barcodes"] = barcodes;
    // Unlike the other optional texts, a blank sku is left out of the body instead of being sent
    // as null.
    if (const std::string sku = trimmed(draft.sku); !sku.empty()) body["sku"] = sku;
    // Without price fields the single sale price stands in, and the body gets no "prices" at all.
    if (draft.prices.empty()) {
        if (const std::optional<double> price = draftNumber(draft.salePrice)) body["sale_price"] = *price;
        return body;
    }
    Json prices = Json::array();
    const auto add = [&](const ItemPriceField &field) {
        prices.push_back(Json{{"price_list_id", field.listId}, {"price", numberOrNull(field.text)}});
    };
    if (draft.editing) {
        // A list that was typed in and then cleared is still sent, with a null price; an untouched
        // list is absent from the body.
        for (const std::int64_t listId : draft.changedLists) {
            if (const ItemPriceField *field = priceFieldOf(draft, listId)) add(*field);
        }
    } else {
        for (const ItemPriceField &field : draft.prices) {
            if (!trimmed(field.text).empty()) add(field);
        }
    }
    body["prices"] = prices;
    return body;
}

}  // namespace kelu::features::catalog
