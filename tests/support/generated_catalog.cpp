/*
 * Builds a POS bootstrap reply of a chosen size by plain counting, with no random values, so the
 * same settings give the same reply. replyWith makes the whole object: reply has it include the
 * items, while envelopeText has it leave them out and splices in the text of one item after
 * another. Both take their products from item, so the two forms carry the same data.
 */
#include "generated_catalog.h"

#include <algorithm>

namespace kelu {

namespace {

std::string number(int n) { return std::to_string(n); }

} // namespace

// Everything follows from n and the settings. With no price shift item 5 costs 15, or 14.5 from 12
// pieces; list 2 gives 13, or 12 from 6 pieces. With five groups item 4 is in group 5 and item 5
// in group 1; without groups the id is 0, which also avoids a modulo by zero.
Json GeneratedCatalog::item(int n) const {
    const int unitId = 1000 + n;
    const double price = 10 + (n % 90) + priceShift;
    // Starts as an empty array, so with a single price list the field is written as [] and not as
    // null.
    Json listPrices = Json::array();
    for (int list = 2; list <= priceLists; ++list) {
        listPrices.push_back({{"price_list_id", list}, {"min_qty", 1}, {"price", price - list}, {"item_unit_id", nullptr}});
        listPrices.push_back({{"price_list_id", list}, {"min_qty", 6}, {"price", price - list - 1}, {"item_unit_id", nullptr}});
    }
    return Json{{"id", n},
                {"name", "صنف " + number(n)},
                {"name_en", "Item " + number(n)},
                {"name_he", nullptr},
                {"group_id", groups > 0 ? 1 + n % groups : 0},
                {"tax_rate", 17},
                {"track_stock", n % 7 != 0},
                {"image_url", "http://cdn.example.com/items/" + number(n) + ".png"},
                {"barcodes", Json::array({{{"barcode", "729" + number(1000000 + n)}, {"item_unit_id", unitId}},
                                          {{"barcode", "B" + number(n)}, {"item_unit_id", nullptr}}})},
                {"units", Json::array({{{"id", unitId}, {"name", "حبة"}, {"code", "PCS"}, {"factor", 1},
                                        {"is_default_sales", true}}})},
                {"prices", Json::array({{{"min_qty", 1}, {"price", price}, {"item_unit_id", nullptr}},
                                        {{"min_qty", 12}, {"price", price - 0.5}, {"item_unit_id", nullptr}}})},
                {"list_prices", std::move(listPrices)}};
}

Json GeneratedCatalog::reply() const { return replyWith(true); }

std::string GeneratedCatalog::envelopeText() const {
    Json envelope = {{"success", true}};
    envelope["data"] = replyWith(false);
    std::string text = envelope.dump();
    // The compact dump has no spaces, so this matches exactly. The removed block holds an empty
    // items list too, but items comes before removed, both by alphabet and in the order replyWith
    // writes them, so the first match is the right one. If nothing matched, replace would throw.
    const std::string empty = "\"items\":[]";
    const std::size_t at = text.find(empty);
    std::string items = "\"items\":[";
    for (int n = 1; n <= products; ++n) {
        if (n > 1) items += ',';
        items += item(n).dump();
    }
    items += ']';
    text.replace(at, empty.size(), items);
    return text;
}

Json GeneratedCatalog::replyWith(bool withItems) const {
    Json priceListArray = Json::array();
    for (int list = 1; list <= priceLists; ++list)
        priceListArray.push_back({{"id", list}, {"name", "List " + number(list)}, {"is_primary", list == 1}});
    Json groupArray = Json::array();
    Json allowed = Json::array();
    for (int g = 1; g <= groups; ++g) {
        groupArray.push_back({{"id", g}, {"name", "مجموعة " + number(g)}, {"name_en", "Group " + number(g)},
                              {"image_url", "https://cdn.example.com/groups/" + number(g) + ".png"}});
        allowed.push_back(g);
    }
    Json items = Json::array();
    // With the flag off the field is still there as an empty array, which is the place
    // envelopeText looks for.
    for (int n = 1; withItems && n <= products; ++n) items.push_back(item(n));
    // Customers get price list 2 when there is more than one list, else list 1. Their credit limit
    // and balance are decimal texts, while item prices are numbers.
    Json customerArray = Json::array();
    for (int c = 1; c <= customers; ++c)
        customerArray.push_back({{"id", c}, {"code", "C" + number(c)}, {"name", "Customer " + number(c)},
                                 {"mobile", "05" + number(10000000 + c)}, {"currency", "ILS"},
                                 {"price_list_id", priceLists > 1 ? 2 : 1}, {"credit_limit", "500.00"},
                                 {"credit_policy", "warn"}, {"balance", "12.50"}});
    Json quick = Json::array();
    // Capped at the product count, so a quick product always points to an item that exists.
    for (int q = 1; q <= std::min(quickProducts, products); ++q) quick.push_back({{"item_id", q}, {"sort_order", q * 10}});
    Json promotionArray = Json::array();
    for (int p = 1; p <= promotions; ++p) {
        Json promotionItems = Json::array();
        // Promotion p covers items p to p + 2, cut at the last product: with 4 products, promotion
        // 3 has items 3 and 4, and promotion 5 an empty list. The ids are texts here, not numbers.
        for (int n = p; n <= std::min(products, p + 2); ++n) promotionItems.push_back(number(n));
        promotionArray.push_back({{"PromID", p}, {"PromName", "Offer " + number(p)}, {"PromType", 1}, {"Prio", p},
                                  {"X", 2}, {"Y", 1}, {"Z", nullptr}, {"FromDate", "2026-01-01"},
                                  {"ToDate", "2027-01-01T00:00:00Z"}, {"CardOnly", 0}, {"Items", promotionItems}});
    }
    Json templates = Json::array();
    for (int t = 1; t <= printTemplates; ++t)
        templates.push_back({{"id", t}, {"name", "Receipt " + number(t)}, {"doc_type", "invoice"},
                             {"paper_size", t % 2 ? "80mm" : "58mm"}, {"lang", "ar"}, {"is_default", t == 1},
                             {"definition", {{"paper", "80mm"}, {"blocks", Json::array()}}}, {"html", nullptr}});
    return Json{{"settings", {{"price_list_id", 1}, {"sale_currency", "ILS"}, {"prices_include_tax", true}}},
                {"branch", {{"id", 1}, {"name", "Main"}}},
                {"warehouse", {{"id", 1}, {"name", "Store"}}},
                {"currencies", Json::array({{{"code", "ILS"}, {"symbol", "₪"}}})},
                {"cash_accounts", Json::array({{{"id", 12}, {"name", "Drawer"}}})},
                {"payment_methods", Json::array({{{"code", "cash"}}, {{"code", "card"}}})},
                {"return_reasons", Json::array()},
                {"company", {{"name", "Corner Shop"}, {"vat_number", "123"}}},
                {"price_lists", std::move(priceListArray)},
                {"cashier", {{"price_list_id", 1}}},
                {"allowed_group_ids", std::move(allowed)},
                {"groups", std::move(groupArray)},
                {"items", std::move(items)},
                {"customers", std::move(customerArray)},
                {"removed", {{"items", Json::array()}, {"customers", Json::array()}}},
                {"quick_products", std::move(quick)},
                {"promotions", std::move(promotionArray)},
                {"print_templates", std::move(templates)},
                {"catalog_version", version}};
}

}  // namespace kelu
