// The rules of the sales document form that need no screen: the texts a line starts with, the
// readings of what was typed, a line's total and the local estimate, the open quantity of a
// return line, the default price list and a line's local price, the checks of the lines before
// a save and the request body of the header and the lines. Qt-free.
#pragma once

#include "base/json/json_utils.h"
#include "data/models/catalog/item.h"
#include "data/models/catalog/price_list.h"
#include "data/models/sales/doc_line_input.h"
#include "domain/calc/returnable_qty.h"
#include "domain/calc/trade_estimate.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelu::features::sales {

// A quantity as a line's text: two decimals when its fraction is at least 0.005 away from a
// whole number, else the whole number; never grouped ("2.50", "3", "1500").
std::string lineQtyText(double qty);
// A price with exactly two decimals, empty without one.
std::string linePriceText(std::optional<double> price);
// A discount with exactly two decimals, empty for 0.
std::string lineDiscountText(double discount);
// A typed number (trimmed; Latin or Arabic digits), none when it does not read.
std::optional<double> readTyped(std::string_view text);
double readOrZero(std::string_view text);

// What a line's fields hold.
struct LineEntry {
    std::string qty;
    std::string price;
    std::string discount;
    double discountPercent = 0;
};

// q × p − q × p × percent ÷ 100 − d, never below 0; unreadable texts count as 0.
double lineTotal(const LineEntry &line);

// The lines' totals with the header's discounts (tradeEstimate).
TradeEstimate salesEstimate(const std::vector<LineEntry> &lines, std::string_view discountPercent,
                            std::string_view discountAmount);

// The price list after a change of customer: the customer's list when it is one of the form's,
// else the chosen one when it is one of them, else the first default list (none without one).
std::optional<std::int64_t> defaultPriceList(std::optional<std::int64_t> customerList,
                                             std::optional<std::int64_t> chosen,
                                             const std::vector<rest::PriceList> &lists);
const rest::PriceList *priceListOf(std::optional<std::int64_t> id, const std::vector<rest::PriceList> &lists);
// The price the form knows for an item: none with a unit (the server prices units); else the
// item's price for the chosen list, else for the form's first default list.
std::optional<double> localPrice(const rest::Item &item, std::optional<std::int64_t> unitId,
                                 std::optional<std::int64_t> chosenList, const std::vector<rest::PriceList> &lists);
// The unit a new line of the item starts with: its first default sales unit.
std::optional<std::int64_t> defaultSalesUnit(const rest::Item &item);

// Why a line cannot be sent.
enum class LineFault { none, qty, price, discount };
// A quantity not above 0; a price that is typed but does not read, or reads below 0; a
// discount that is typed but does not read. An empty price passes (the server prices it).
LineFault lineFault(const LineEntry &line);

struct SalesLineSource {
    std::int64_t itemId = 0;
    std::optional<std::int64_t> unitId;
    std::optional<std::int64_t> originLineId;
    LineEntry entry;
};
rest::DocLineInput salesLineInput(const SalesLineSource &line);

// What the header of the request is made of.
struct SalesHead {
    bool isReturn = false;
    std::string documentDate;  // "yyyy-MM-dd"
    std::optional<std::int64_t> partyId;
    std::string cashCustomerName;
    std::optional<std::int64_t> salesmanId;
    std::optional<std::int64_t> warehouseId;
    std::optional<std::int64_t> priceListId;
    std::optional<std::string> dueDate;  // "yyyy-MM-dd"
    std::string paymentTerms;
    std::string discountPercent;
    std::string discountAmount;
    bool pricesIncludeTax = false;
    std::string reference;
    std::string notes;
    std::optional<std::int64_t> reasonId;
    bool restock = true;
    std::string refundMethod = "credit";
    std::optional<std::int64_t> originInvoiceId;
};
// The header object in the order the server documents it; each key left out when its
// condition fails, nothing sent as null.
Json salesHeadBody(const SalesHead &head);

}  // namespace kelu::features::sales
