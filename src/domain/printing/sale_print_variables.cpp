#include "domain/printing/sale_print_variables.h"

#include "base/json/json_utils.h"
#include "domain/pos/pos_payment.h"
#include "domain/printing/print_variable_merge.h"
#include "base/text/two_digits.h"

#include <cmath>
#include <cstdio>
#include <set>

namespace kelu {

namespace {

// A value that should be a number: a JSON number or a decimal text; anything else reads as 0.
double numberOrZero(const PrintJson &value) {
    return printNumberOrText(value).value_or(0.0);
}

std::string two(double value) { return fixedDecimals(value, 2); }
std::string one(double value) { return fixedDecimals(value, 1); }

std::optional<double> amountOf(const PosPayment &payment) {
    return parseDecimalText(payment.amount);
}


PrintJson decodeOrNull(const std::string &text) {
    return PrintJson::parse(text, nullptr, false);
}

std::string methodLabel(const std::vector<PosPayment> &payments, const std::string &lang,
                        double card, double cash) {
    std::vector<std::string> noted;
    auto note = [&](const std::string &method) {
        for (const auto &m : noted)
            if (m == method) return;
        noted.push_back(method);
    };
    if (!payments.empty()) {
        for (const auto &payment : payments) {
            const auto amount = amountOf(payment);
            if (amount && *amount > 0.005) note(payment.method);
        }
    } else {
        if (card > 0.005) note("card");
        if (cash > 0.005) note("cash");
    }
    if (noted.empty()) note("cash");
    std::string out;
    for (const auto &method : noted) {
        if (!out.empty()) out += " + ";
        out += paymentMethodName(method, lang);
    }
    return out;
}

struct LineInput {
    std::string productId;
    double qty = 0;
    double price = 0;
    double gross = 0;
    double discount = 0;
    bool firstOfProduct = true;
};

// Spreads each product's stored discount over that product's lines by their amounts, to the
// cent, so that the shares add up to the stored amount.
void shareLineDiscounts(std::vector<LineInput> &lines, const PrintJson &discounts) {
    std::map<std::string, std::vector<std::size_t>> byProduct;
    for (std::size_t i = 0; i < lines.size(); ++i) byProduct[lines[i].productId].push_back(i);
    for (auto &[productId, indexes] : byProduct) {
        for (std::size_t k = 1; k < indexes.size(); ++k) lines[indexes[k]].firstOfProduct = false;
        const double amount = numberOrZero(printMember(discounts, productId));
        if (indexes.size() == 1) {
            lines[indexes[0]].discount = amount;
            continue;
        }
        double weightSum = 0;
        for (std::size_t i : indexes) weightSum += std::max(0.0, lines[i].gross);
        const bool even = !(weightSum > 0);
        const long long cents = std::llround(amount * 100);
        double running = 0;
        long long given = 0;
        for (std::size_t k = 0; k < indexes.size(); ++k) {
            running += even ? 1.0 : std::max(0.0, lines[indexes[k]].gross);
            const double whole = even ? double(indexes.size()) : weightSum;
            const long long upTo =
                k + 1 == indexes.size() ? cents : std::llround(double(cents) * running / whole);
            lines[indexes[k]].discount = double(upTo - given) / 100.0;
            given = upTo;
        }
    }
}

std::string qtyText(double q) {
    const double hundredths = q * 100;
    return std::fabs(hundredths - std::round(hundredths)) >= 1e-6 ? fixedDecimals(q, 3) : two(q);
}

PrintJson promotionsOf(const PrintJson &linePromos, const std::string &productId) {
    PrintJson out = PrintJson::array();
    const PrintJson &list = printMember(linePromos, productId);
    if (!list.is_array()) return out;
    for (const auto &promo : list) {
        if (!promo.is_object()) continue;
        const double value = numberOrZero(printMember(promo, "value"));
        if (!(value > 0)) continue;
        PrintJson item = PrintJson::object();
        item["name"] = asString(printMember(promo, "name"));
        item["value"] = "-" + two(value);
        out.push_back(std::move(item));
    }
    return out;
}

PrintJson lineMap(const LineInput &line, const PrintJson &linePromos,
                  const std::map<std::string, std::string> &productNames) {
    const double f = line.gross;
    const double m = line.discount;
    PrintJson map = PrintJson::object();
    const auto name = productNames.find(line.productId);
    map["name"] = name != productNames.end() ? name->second : line.productId;
    map["qty"] = qtyText(line.qty);
    map["price"] = two(line.price);
    map["total"] = two(f - m);
    map["total_before_discount"] = two(f);
    map["discount"] = m > 0 ? two(m) : std::string();
    if (m > 0) {
        const double percent = f > 0 ? m / f * 100 : 0.0;
        map["discount_p"] = (percent == std::floor(percent) ? fixedDecimals(percent, 0) : one(percent)) + "%";
    } else {
        map["discount_p"] = "";
    }
    map["net"] = two(f - m);
    map["promotions"] = line.firstOfProduct ? promotionsOf(linePromos, line.productId) : PrintJson::array();
    return map;
}

}  // namespace

std::string paymentMethodName(const std::string &method, const std::string &lang) {
    struct Names { const char *method, *ar, *en, *he; };
    static const Names table[] = {
        {"cash", "نقداً", "Cash", "מזומן"},
        {"card", "بطاقة", "Card", "כרטיס"},
        {"cheque", "شيك", "Cheque", "צ'ק"},
        {"transfer", "حوالة", "Transfer", "העברה"},
        {"wallet", "محفظة", "Wallet", "ארנק"},
    };
    for (const auto &row : table) {
        if (method != row.method) continue;
        if (lang == "en") return row.en;
        if (lang == "he") return row.he;
        return row.ar;
    }
    return method;
}

std::vector<std::string> salePrintProductIds(const std::string &itemsJson) {
    std::vector<std::string> ids;
    const PrintJson items = decodeOrNull(itemsJson);
    if (!items.is_array()) return ids;
    std::set<std::string> seen;
    for (const auto &item : items) {
        if (!item.is_object()) continue;
        std::string id = asString(printMember(item, "product_id"));
        if (seen.insert(id).second) ids.push_back(std::move(id));
    }
    return ids;
}

PrintJson salePrintVariables(const SalePrintDocument &document,
                             const std::optional<SalePrintStore> &store,
                             const std::string &cashierName,
                             const std::map<std::string, std::string> &productNames,
                             const std::string &lang) {
    // Discounts and promotions.
    PrintJson lineDiscounts = PrintJson::object();
    PrintJson linePromos = PrintJson::object();
    std::optional<double> invoiceDiscount;
    std::optional<double> storedRounding;
    const PrintJson promo = decodeOrNull(document.promoJson);
    if (promo.is_object()) {
        if (printMember(promo, "lines").is_object()) lineDiscounts = promo["lines"];
        if (printMember(promo, "line_promos").is_object()) linePromos = promo["line_promos"];
        invoiceDiscount = printNumber(printMember(promo, "invoice"));
        storedRounding = printNumber(printMember(promo, "rounding"));
    }
    double L = 0;
    for (const auto &value : lineDiscounts) L += numberOrZero(value);
    const double S = std::max(0.0, document.subtotal - L);

    // Lines.
    std::vector<LineInput> inputs;
    const PrintJson items = decodeOrNull(document.itemsJson);
    if (items.is_array()) {
        for (const auto &item : items) {
            if (!item.is_object()) continue;
            LineInput line;
            line.productId = asString(printMember(item, "product_id"));
            line.qty = numberOrZero(printMember(item, "qty"));
            line.price = numberOrZero(printMember(item, "price"));
            line.gross = line.qty * line.price;
            inputs.push_back(std::move(line));
        }
    }
    shareLineDiscounts(inputs, lineDiscounts);
    PrintJson lines = PrintJson::array();
    for (const auto &line : inputs) lines.push_back(lineMap(line, linePromos, productNames));

    // Number, title, date.
    const std::string number = document.systemNumber && !document.systemNumber->empty()
                                   ? *document.systemNumber
                                   : document.manualNumber;
    const bool isReturn = document.docType == "return";
    std::string title;
    if (lang == "en") title = isReturn ? "Return Invoice" : "Sales Invoice";
    else if (lang == "he") title = isReturn ? "חשבונית זיכוי" : "חשבונית מכירה";
    else title = isReturn ? "فاتورة مردود" : "فاتورة مبيعات";

    // Payments.
    const std::vector<PosPayment> payments = PosPayment::decode(document.paymentsJson);
    const bool noPayments = payments.empty();
    const double G = noPayments ? document.paidCard : PosPayment::totalOf(payments, "card");
    const double C = noPayments ? std::max(0.0, document.grandTotal - G)
                                : PosPayment::totalOf(payments, "cash");
    const double P = document.paidAmount ? *document.paidAmount : C;
    const double paid = noPayments ? G + P : PosPayment::total(payments);
    const double change = std::max(0.0, P - C);

    const double D = invoiceDiscount ? *invoiceDiscount : document.discountV;
    const double T = document.taxAmount.value_or(0.0);
    const double X = store && !store->taxInclusive ? T : 0.0;
    const double R = storedRounding ? *storedRounding : document.grandTotal - (S - D + X);

    PrintJson tree = PrintJson::object();
    PrintJson storeMap = PrintJson::object();
    storeMap["name"] = store ? store->companyName : std::string();
    storeMap["address"] = "";
    storeMap["phone"] = "";
    storeMap["vat_number"] = store ? store->vatNumber : std::string();
    storeMap["vat_rate"] = store ? store->taxRateText : std::string();
    storeMap["logo_url"] = store ? store->logoUrl : std::string();
    tree["store"] = std::move(storeMap);

    PrintJson doc = PrintJson::object();
    doc["title"] = title;
    doc["number"] = number;
    doc["date"] = std::to_string(document.year) + "-" + twoDigits(document.month) + "-" +
                  twoDigits(document.day);
    doc["time"] = twoDigits(document.hour) + ":" + twoDigits(document.minute);
    tree["doc"] = std::move(doc);
    tree["cashier"] = PrintJson{{"name", cashierName}};
    PrintJson customer = PrintJson::object();
    customer["name"] = document.customerName.value_or("");
    customer["mobile"] = document.customerMobile.value_or("");
    tree["customer"] = std::move(customer);
    tree["items"] = std::move(lines);
    tree["subtotal"] = two(S);
    tree["item_discount"] = L > 0 ? PrintJson(two(L)) : PrintJson();
    tree["discount"] = std::fabs(D) >= 0.005 ? PrintJson(two(-D)) : PrintJson();
    tree["discount_p"] = D > 0 && S > 0 ? PrintJson(one(D / S * 100)) : PrintJson();
    const PrintJson discountTotal = L + D > 0 ? PrintJson(two(L + D)) : PrintJson();
    tree["discount_total"] = discountTotal;
    tree["total_discount"] = discountTotal;
    tree["tax_amount"] = two(T);
    tree["rounding"] = std::fabs(R) >= 0.005 ? PrintJson(two(R)) : PrintJson();
    tree["grand_total"] = two(document.grandTotal);
    tree["paid"] = two(paid);
    tree["change"] = two(change);
    tree["payment_method"] = methodLabel(payments, lang, G, C);
    tree["paid_card"] = G > 0.005 ? PrintJson(two(G)) : PrintJson();
    tree["paid_cash"] = two(P);

    PrintJson paymentList = PrintJson::array();
    for (const auto &payment : payments) {
        const auto amount = amountOf(payment);
        if (!amount || !(*amount > 0.005)) continue;
        PrintJson map = PrintJson::object();
        map["method"] = payment.method;
        map["label"] = methodLabel({payment}, lang, 0, 0);
        map["amount"] = two(*amount);
        if (payment.cheque) {
            map["cheque_number"] = payment.cheque->number;
            map["cheque_due_date"] = payment.cheque->dueDate;
        }
        paymentList.push_back(std::move(map));
    }
    tree["payments"] = std::move(paymentList);
    tree["footer"] = store ? store->receiptFooter : std::string();
    tree["qr"] = PrintJson{{"zatca", nullptr}};
    return tree;
}

}  // namespace kelu
