// The rules of the purchase document form that need no screen: a line's total and the local
// estimate, the quantity still to return of an invoice line, the unit a new line starts with,
// the checks before a save in their order, and the request's header and lines. Qt-free.
#pragma once

#include "base/json/json_utils.h"
#include "base/text/line_error_keys.h"
#include "data/models/catalog/item.h"
#include "data/models/sales/doc_line_input.h"
#include "domain/calc/returnable_qty.h"
#include "domain/calc/trade_estimate.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelu::features::purchasing {

// What a line's three fields hold, as typed.
struct PurchaseLineEntry {
    std::string qty;
    std::string cost;
    std::string discount;
};

// max(0, quantity × cost − discount); a text that does not read counts as 0.
double purchaseLineTotal(const PurchaseLineEntry &line);
// A text that is not blank and does not read as a number.
bool numberTextInvalid(std::string_view text);

// The lines' totals with the header's discounts (tradeEstimate).
TradeEstimate purchaseEstimate(const std::vector<PurchaseLineEntry> &lines, std::string_view discountPercent,
                               std::string_view discountAmount);

// The item's first unit flagged as the default purchase unit; none when none is flagged.
std::optional<std::int64_t> defaultPurchaseUnit(const rest::Item &item);

struct PurchaseDraftLine {
    std::int64_t itemId = 0;
    std::optional<std::int64_t> unitId;
    std::optional<std::int64_t> originLineId;
    PurchaseLineEntry entry;
};

// Everything the form sends.
struct PurchaseDraft {
    std::string documentDate;  // "yyyy-MM-dd"
    std::optional<std::int64_t> partyId;
    std::optional<std::int64_t> warehouseId;
    std::optional<std::string> dueDate;  // "yyyy-MM-dd"
    std::string supplierReference;
    std::string discountPercent;
    std::string discountAmount;
    bool pricesIncludeTax = false;
    std::string notes;
    // The invoice a return was made from ("purchase_invoice"), kept through later edits.
    std::optional<std::string> originType;
    std::optional<std::int64_t> originId;
    std::vector<PurchaseDraftLine> lines;
};

// Why a draft cannot be sent, in the order the checks run; a line fault names its line.
enum class PurchaseFault { none, noSupplier, noLines, noWarehouse, badPercent, badQty, badCost, badDiscount };
struct PurchaseCheck {
    PurchaseFault fault = PurchaseFault::none;
    std::size_t line = 0;
    bool operator==(const PurchaseCheck &) const = default;
};
PurchaseCheck checkPurchase(const PurchaseDraft &draft, bool posting);

// The header: "document_date", "party_id", "warehouse_id"?, "due_date"?, "supplier_reference"?,
// "discount_percent"? and "discount_amount"? (above 0, as decimal texts), "prices_include_tax",
// "notes"?, "origin_type"? and "origin_id"?.
Json purchaseHeaderBody(const PurchaseDraft &draft);
// One input per line, in order: the cost always (0 when empty), the discount only when it is
// not 0, the origin line when there is one.
std::vector<rest::DocLineInput> purchaseLineInputs(const PurchaseDraft &draft);

// The line error keys of a refused body (see base/text/line_error_keys.h).
using kelu::lineErrorKey;
using kelu::shiftedLineErrors;

}  // namespace kelu::features::purchasing
