// ItemDraft: what the product form holds of an item while it is edited, and the request body
// made from it. The price fields stand one per qualifying sales price list (default lists
// first); an edited item sends only the lists whose field was typed in, in the order first
// typed, a new item every list whose field is not empty. Qt-free.
#pragma once

#include "base/json/json_utils.h"
#include "data/models/catalog/item.h"
#include "data/models/catalog/price_list.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelu::features::catalog {

struct ItemUnitRow {
    std::optional<std::int64_t> unitId;
    std::string factor = "1";
    bool defaultSales = false;
    bool defaultPurchase = false;
};

struct ItemBarcodeRow {
    std::string barcode;
    // None: the base unit.
    std::optional<std::int64_t> unitId;
    bool isPrimary = false;
};

struct ItemPriceField {
    std::int64_t listId = 0;
    std::string text;
};

struct ItemDraft {
    bool editing = false;
    std::string sku;
    std::string name;
    std::string nameEn;
    std::string description;
    std::string salePrice;
    std::string minStock;
    std::string maxStock;
    std::string reorderQty;
    std::string type = "stock";
    std::string costMethod = "average";
    std::optional<std::int64_t> groupId;
    std::optional<std::int64_t> brandId;
    std::optional<std::int64_t> baseUnitId;
    std::optional<std::int64_t> taxGroupId;
    bool trackStock = true;
    std::optional<bool> allowNegativeStock;
    bool isActive = true;
    bool isSellable = true;
    bool isPurchasable = true;
    std::vector<ItemUnitRow> units;
    std::vector<ItemBarcodeRow> barcodes;
    // One per qualifying list, in display order.
    std::vector<ItemPriceField> prices;
    // The lists whose field was typed in, in the order first typed.
    std::vector<std::int64_t> changedLists;
};

// The sales price lists a price field stands for: active, of type "sales", without a parent;
// default lists first, the others after them, each in the server's order.
std::vector<rest::PriceList> qualifyingLists(const std::vector<rest::PriceList> &lists);
// A number typed into the form: none for an empty text or one that does not read as a number.
std::optional<double> draftNumber(std::string_view text);
// The forms' number display of a stored number: six decimals at most, no trailing zeros.
std::string draftNumberText(double value);
// Copies a stored item into the draft (the price fields and lookups must be in place): every
// id as stored, the conversion units without the base unit's entry, the barcodes (one empty
// primary row when it has none).
void applyItem(ItemDraft &draft, const rest::Item &item);
// Notes an edit of a list's price field.
void notePriceEdit(ItemDraft &draft, std::int64_t listId);
// Marks the first barcode that is not blank primary when none of them is.
void markFirstPrimary(ItemDraft &draft);
// The request body of the item.
Json itemBody(const ItemDraft &draft);

}  // namespace kelu::features::catalog
