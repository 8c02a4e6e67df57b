/*
 * Turns one stored invoice into the JSON tree that receipt templates read by dot path. Both tree
 * builders end in variablesWith: one hands it the real lines and their discount total from
 * SalePrintLines, the other an empty list and a discount total supplied by the caller. There the
 * discounts, tax, rounding and tenders are worked out from the invoice row, and amounts go in as
 * finished text. An optional figure that does not apply is stored as null, which totalRows takes
 * as a row to leave out.
 */
#include "domain/printing/sale_print_variables.h"

#include "base/json/json_utils.h"
#include "domain/pos/pos_payment.h"
#include "domain/printing/print_variable_merge.h"
#include "domain/printing/sale_print_lines.h"
#include "base/text/two_digits.h"

#include <cmath>
#include <cstdio>

namespace kelu {

namespace {

std::string one(double value) { return fixedDecimals(value, 1); }

// The amount is held as text; callers skip a payment whose amount does not parse.
std::optional<double> amountOf(const PosPayment &payment) {
    return parseDecimalText(payment.amount);
}


// With exceptions off, bad text gives a discarded value rather than a JSON null; is_object() is
// false for it, so the caller's one check covers bad text too.
PrintJson decodeOrNull(const std::string &text) {
    return PrintJson::parse(text, nullptr, false);
}

// Joins the names of the methods that carry money, each once and in first-seen order: cash 20,
// card 30, cash 5 gives "Cash + Card" in English. The `card` and `cash` amounts are read only when
// `payments` is empty.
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
            // Amounts up to 0.005, negative ones included, count as no payment.
            if (amount && *amount > 0.005) note(payment.method);
        }
    } else {
        if (card > 0.005) note("card");
        if (cash > 0.005) note("cash");
    }
    // With nothing above the threshold, as on a zero total, the label falls back to cash so that
    // it is not empty.
    if (noted.empty()) note("cash");
    std::string out;
    for (const auto &method : noted) {
        if (!out.empty()) out += " + ";
        out += paymentMethodName(method, lang);
    }
    return out;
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
        // Any language other than "en" and "he" gets the Arabic name.
        return row.ar;
    }
    return method;
}

std::vector<std::string> salePrintProductIds(const std::string &itemsJson) {
    // SalePrintLines takes a whole document, so a default one carrying just the items is built for
    // it.
    SalePrintDocument document;
    document.itemsJson = itemsJson;
    return SalePrintLines(document).productIds();
}

namespace {

// The tree with `lines` as its "items"; `L` is the discount of the lines, the cashier's own and
// the promotions' together.
PrintJson variablesWith(PrintJson lines, double L, const SalePrintDocument &document,
                        const std::optional<SalePrintStore> &store, const std::string &cashierName,
                        const std::string &lang) {
    // Despite its name, it writes as many decimals as the document's currency has.
    const auto two = [&document](double value) { return fixedDecimals(value, document.decimals); };
    // Discounts and promotions.
    std::optional<double> invoiceDiscount;
    // Both stay unset when promoJson is not an object; the row's discountV and a computed rounding
    // then take their place.
    std::optional<double> storedRounding;
    const PrintJson promo = decodeOrNull(document.promoJson);
    if (promo.is_object()) {
        invoiceDiscount = printNumber(printMember(promo, "invoice"));
        storedRounding = printNumber(printMember(promo, "rounding"));
    }
    // The subtotal is the lines before any discount, as the till shows it; the discounts follow
    // it, so that subtotal - discounts + tax added on top + rounding is the total.
    const double gross = document.subtotal;
    // The amount after line discounts, held at zero or more; it is the base for the discount
    // percentage and the computed rounding.
    const double S = std::max(0.0, gross - L);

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
    // Without decoded payments the row's own columns are used: a total of 100 with paidCard 30
    // leaves 70 as cash.
    const double G = noPayments ? document.paidCard : PosPayment::totalOf(payments, "card");
    const double C = noPayments ? std::max(0.0, document.grandTotal - G)
                                : PosPayment::totalOf(payments, "cash");
    // Cash handed over; when it was not recorded it equals the cash kept, so the change is zero.
    const double P = document.paidAmount ? *document.paidAmount : C;
    // What was handed over: the cash as handed over, not as kept, beside the other tenders.
    const double paid = noPayments ? G + P : PosPayment::total(payments) - C + P;
    // Change comes from cash alone: with 30 by card, 70 due in cash and 100 handed over, `paid` is
    // 130 and the change 30.
    const double change = std::max(0.0, P - C);

    const double D = invoiceDiscount ? *invoiceDiscount : document.discountV;
    const double T = document.taxAmount.value_or(0.0);
    // Tax is added on top only for a known store with tax-exclusive prices; without a store it is
    // taken as already in the prices.
    const double X = store && !store->taxInclusive ? T : 0.0;
    // A computed rounding is whatever the other figures leave unexplained: subtotal 100, line
    // discounts 10, invoice discount 5 and no added tax make 85, so a grand total of 85.50 gives
    // 0.50.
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
    tree["subtotal"] = two(gross);
    tree["item_discount"] = L > 0 ? PrintJson(two(L)) : PrintJson();
    // Written with its sign turned, 5 as -5.00, while item_discount and discount_total keep
    // theirs.
    tree["discount"] = std::fabs(D) >= 0.005 ? PrintJson(two(-D)) : PrintJson();
    // A share of the amount after line discounts: 9 on 90 gives 10.0. The check on S also prevents
    // a division by zero.
    tree["discount_p"] = D > 0 && S > 0 ? PrintJson(one(D / S * 100)) : PrintJson();
    const PrintJson discountTotal = L + D > 0 ? PrintJson(two(L + D)) : PrintJson();
    tree["discount_total"] = discountTotal;
    // The same figure under a second key, so a template may use either.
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
        // The same threshold as in methodLabel, so this list and payment_method cover the same
        // payments.
        if (!amount || !(*amount > 0.005)) continue;
        PrintJson map = PrintJson::object();
        map["method"] = payment.method;
        // A list of one payment gives just that method's name; the two zeros are not read.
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

}  // namespace

PrintJson salePrintVariables(const SalePrintDocument &document,
                             const std::optional<SalePrintStore> &store,
                             const std::string &cashierName,
                             const std::map<std::string, std::string> &productNames,
                             const std::string &lang) {
    SalePrintLines lines(document);
    // The names go in before the list is taken, so that the lines can carry them.
    lines.nameProducts(productNames);
    return variablesWith(lines.list(), lines.discountTotal(), document, store, cashierName, lang);
}

PrintJson salePrintVariablesWithoutLines(const SalePrintDocument &document, double lineDiscounts,
                                         const std::optional<SalePrintStore> &store, const std::string &cashierName,
                                         const std::string &lang) {
    // The discount total still feeds discount_total and the computed rounding, so it must match
    // the lines drawn elsewhere.
    return variablesWith(PrintJson::array(), lineDiscounts, document, store, cashierName, lang);
}

}  // namespace kelu
