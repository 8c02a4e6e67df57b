/*
 * Turns an invoice's stored items and promotions into compact lines, then into printable rows on
 * request. The constructor reads the promotions first, then the items, and finally spreads each
 * product's promotion discount over its lines. After that the lines stay fixed, and only
 * nameProducts changes what a row shows, so it has to run before the rows are made. saleItemRows
 * serves the rows one at a time and applies the server's values to each as it is made.
 */
#include "domain/printing/sale_print_lines.h"

#include "base/json/json_utils.h"
#include "domain/printing/print_variable_merge.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace kelu {

namespace {

using Line = SalePrintLines::Line;

// A missing or unreadable figure counts as 0, so the line is still printed.
double lineNumber(const PrintJson &value) { return printNumberOrText(value).value_or(0.0); }

std::string twoDecimals(double value) { return fixedDecimals(value, 2); }
std::string oneDecimal(double value) { return fixedDecimals(value, 1); }

// Spreads each product's stored discount over that product's lines by their amounts, to the
// cent, so that the shares add up to the stored amount.
void shareLineDiscounts(std::deque<Line> &lines, const PrintJson &discounts) {
    std::map<std::string, std::vector<std::size_t>> byProduct;
    for (std::size_t i = 0; i < lines.size(); ++i) byProduct[lines[i].productId].push_back(i);
    for (auto &[productId, indexes] : byProduct) {
        // Only a product's first line keeps the mark, so at() prints its promotions once.
        for (std::size_t k = 1; k < indexes.size(); ++k) lines[indexes[k]].firstOfProduct = false;
        const double amount = lineNumber(printMember(discounts, productId));
        if (indexes.size() == 1) {
            // Added to the cashier's own discount, which is already in the line. A lone line takes
            // the amount as stored, without rounding it to cents.
            lines[indexes[0]].discount += amount;
            continue;
        }
        double weightSum = 0;
        for (std::size_t i : indexes) weightSum += std::max(0.0, lines[i].gross);
        // With no positive amount to weigh by, the lines share equally; otherwise a line of zero
        // or negative amount gets no weight.
        const bool even = !(weightSum > 0);
        const long long cents = std::llround(amount * 100);
        double running = 0;
        long long given = 0;
        for (std::size_t k = 0; k < indexes.size(); ++k) {
            running += even ? 1.0 : std::max(0.0, lines[indexes[k]].gross);
            const double whole = even ? double(indexes.size()) : weightSum;
            // Rounds the running total instead of each share, so rounding errors do not pile up,
            // and the last line closes on the exact cents. 10.00 over three equal lines: the
            // totals 333, 667 and 1000 give 3.33, 3.34 and 3.33.
            const long long upTo =
                k + 1 == indexes.size() ? cents : std::llround(double(cents) * running / whole);
            lines[indexes[k]].discount += double(upTo - given) / 100.0;
            given = upTo;
        }
    }
}

std::string qtyText(double q) {
    // Quantities finer than hundredths get three decimals: 0.255 gives "0.255", 1.5 gives "1.50".
    // The tolerance absorbs binary error, as 0.29 * 100 is not exactly 29.
    const double hundredths = q * 100;
    return std::fabs(hundredths - std::round(hundredths)) >= 1e-6 ? fixedDecimals(q, 3) : twoDecimals(q);
}

PrintJson promotionsOf(const PrintJson &linePromos, const std::string &productId, int decimals) {
    PrintJson out = PrintJson::array();
    const PrintJson &list = printMember(linePromos, productId);
    if (!list.is_array()) return out;
    for (const auto &promo : list) {
        if (!promo.is_object()) continue;
        const double value = lineNumber(printMember(promo, "value"));
        // A promotion without a positive value is left out, so no "-0.00" is printed for it.
        if (!(value > 0)) continue;
        PrintJson item = PrintJson::object();
        item["name"] = asString(printMember(promo, "name"));
        item["value"] = "-" + fixedDecimals(value, decimals);
        out.push_back(std::move(item));
    }
    return out;
}

}  // namespace

SalePrintLines::SalePrintLines(const SalePrintDocument &document) : _decimals(document.decimals) {
    // Has to come before readItems, which needs the product discounts to share them out.
    const PrintJson discounts = readPromotions(document.promoJson);
    readItems(document.itemsJson, discounts);
}

PrintJson SalePrintLines::readPromotions(const std::string &promoJson) {
    PrintJson discounts = PrintJson::object();
    // With exceptions turned off, malformed text gives a discarded value, which is not an object,
    // so there are then no promotions and no shares.
    const PrintJson promo = PrintJson::parse(promoJson, nullptr, false);
    if (!promo.is_object()) return discounts;
    if (printMember(promo, "lines").is_object()) discounts = promo["lines"];
    if (printMember(promo, "line_promos").is_object()) _promotions = promo["line_promos"];
    return discounts;
}

void SalePrintLines::readItems(const std::string &itemsJson, const PrintJson &discounts) {
    // Each entry of the list becomes a compact line as soon as it is read and is then dropped.
    bool list = false;
    const PrintJson::parser_callback_t take = [&](int depth, PrintJson::parse_event_t event, PrintJson &parsed) {
        using Event = PrintJson::parse_event_t;
        // Depth 0 is the outermost value and depth 1 an entry of it. Deeper values are kept, so
        // that an entry is complete when its end is reported.
        if (depth == 0) {
            if (event == Event::array_start) list = true;
            return true;
        }
        if (depth != 1) return true;
        // Checking `list` keeps the members of an outermost object from being taken as sold lines.
        if (list && event == Event::object_end) {
            Line line;
            line.productId = asString(printMember(parsed, "product_id"));
            line.qty = lineNumber(printMember(parsed, "qty"));
            line.price = lineNumber(printMember(parsed, "price"));
            line.gross = line.qty * line.price;
            // The cashier's own discount of the line, beside the promotions' share given below.
            line.discount = lineNumber(printMember(parsed, "discount_v"));
            _lines.push_back(std::move(line));
        }
        // The start of an entry must be accepted or its contents would be skipped; refusing its
        // end drops it once its line is stored. Plain values in the list are refused at once.
        return event == Event::object_start || event == Event::array_start;
    };
    const PrintJson rest = PrintJson::parse(itemsJson, take, false);
    // A syntax error may come after some lines were stored; they are cleared, so a broken list
    // gives no lines rather than a part of them.
    if (rest.is_discarded()) _lines.clear();
    // Waits for the whole list, because lines of one product may stand anywhere in it.
    shareLineDiscounts(_lines, discounts);
}

double SalePrintLines::discountTotal() const {
    double sum = 0;
    for (const Line &line : _lines) sum += line.discount;
    return sum;
}

std::vector<std::string> SalePrintLines::productIds() const {
    std::vector<std::string> ids;
    std::set<std::string> seen;
    for (const Line &line : _lines)
        if (seen.insert(line.productId).second) ids.push_back(line.productId);
    return ids;
}

void SalePrintLines::nameProducts(const std::map<std::string, std::string> &productNames) {
    // Each call replaces the earlier names, and only the names these lines use are kept.
    _names.clear();
    for (const Line &line : _lines)
        if (const auto name = productNames.find(line.productId); name != productNames.end()) _names.insert(*name);
}

PrintJson SalePrintLines::at(std::size_t index) const {
    // Throws std::out_of_range when `index` is not below size().
    const Line &line = _lines.at(index);
    const double f = line.gross;
    const double m = line.discount;
    PrintJson map = PrintJson::object();
    const auto name = _names.find(line.productId);
    map["name"] = name != _names.end() ? name->second : line.productId;
    map["qty"] = qtyText(line.qty);
    map["price"] = fixedDecimals(line.price, _decimals);
    map["total"] = fixedDecimals(f - m, _decimals);
    map["total_before_discount"] = fixedDecimals(f, _decimals);
    map["discount"] = m > 0 ? fixedDecimals(m, _decimals) : std::string();
    if (m > 0) {
        const double percent = f > 0 ? m / f * 100 : 0.0;
        // Whole percentages print without decimals, others with one: 5 off 20 gives "25%", 2.5 off
        // 20 gives "12.5%". A line whose amount is not positive shows "0%", which avoids dividing
        // by zero.
        map["discount_p"] = (percent == std::floor(percent) ? fixedDecimals(percent, 0) : oneDecimal(percent)) + "%";
    } else {
        map["discount_p"] = "";
    }
    map["net"] = fixedDecimals(f - m, _decimals);
    map["promotions"] = line.firstOfProduct ? promotionsOf(_promotions, line.productId, _decimals) : PrintJson::array();
    return map;
}

PrintJson SalePrintLines::list() const {
    PrintJson lines = PrintJson::array();
    for (std::size_t i = 0; i < _lines.size(); ++i) lines.push_back(at(i));
    return lines;
}

PrintItemRows saleItemRows(std::shared_ptr<const SalePrintLines> lines, PrintJson serverItems) {
    // `lines` is dereferenced at once, so it must not be null.
    const std::size_t count = lines->size();
    if (serverItems.is_null())
        return PrintItemRows::made(count, count, [lines](std::size_t i) { return lines->at(i); });
    if (!serverItems.is_array() || serverItems.size() != count) return PrintItemRows::held(std::move(serverItems));
    // Counted before the list is moved away below. A row is an object just where the server's
    // entry is one, since any other entry replaces the line.
    const std::size_t objects = std::size_t(std::count_if(serverItems.begin(), serverItems.end(),
                                                          [](const PrintJson &item) { return item.is_object(); }));
    auto server = std::make_shared<const PrintJson>(std::move(serverItems));
    // The function shares ownership of the lines and the server's list, so rows can still be made
    // after this call has returned.
    return PrintItemRows::made(count, objects, [lines, server](std::size_t i) {
        const PrintJson &theirs = (*server)[i];
        return theirs.is_object() ? mergePrintVariables(lines->at(i), theirs) : theirs;
    });
}

}  // namespace kelu
