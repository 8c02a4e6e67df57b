/*
 * Turns the JSON of a table session, and for a receipt also that of one payment, into printer
 * bytes. Each render runs the same path: normalise the paper size, build the variables, build the
 * built-in definition, then let renderLayout choose between that and a stored template and draw
 * it. The variables hold finished texts, and null marks a row to leave out; the definitions refer
 * to them by key or by a {{...}} placeholder, so a key renamed on one side must be renamed on the
 * other. The receipt starts from the table bill's variables and overrides some of them, so a
 * change there reaches both layouts.
 */
#include "restaurant/print/bill_print_layouts.h"

#include "data/repositories/print_template_repository.h"
#include "data/services/printing/escpos_renderer.h"
#include "domain/printing/print_definition.h"
#include "restaurant/print/kitchen_ticket_content.h"
#include "restaurant/print/rst_money_text.h"

namespace kelu {

namespace {

using Json = nlohmann::ordered_json;
using KitchenTicketText::localized;
using KitchenTicketText::numberOf;
using KitchenTicketText::qtyText;
using KitchenTicketText::textOf;

// The label tables are filled by position, so their texts must follow the field order of the
// struct exactly. All fields have the same type, so two swapped texts still compile and simply
// print under the wrong heading, and one left out at the end leaves a null pointer.
const PrelimBillLabels kBillEn{"BILL", "*** NOT FINAL - NOT AN INVOICE ***", "Table", "Order", "Guests", "Subtotal",
                               "Discount", "Service charge", "Delivery fee", "Tax", "Total", "Paid", "Remaining",
                               "Order #", "Time", "Qty", "Item", "Amount"};
const PrelimBillLabels kBillAr{"كشف حساب", "*** غير نهائي — ليس فاتورة ***", "طاولة", "طلب", "الضيوف", "المجموع",
                               "الخصم", "رسوم الخدمة", "رسوم التوصيل", "الضريبة", "الإجمالي", "المدفوع", "المتبقي",
                               "طلب #", "الوقت", "كمية", "الصنف", "المبلغ"};
const PaymentReceiptLabels kReceiptEn{"PAYMENT RECEIPT", "Payment #", "Amount paid", "Method", "Tip", "Received",
                                      "Change", "Reference", "Bill total", "Cashier", "Cash", "Card", "Wallet",
                                      "Other"};
const PaymentReceiptLabels kReceiptAr{"إيصال دفعة", "دفعة #", "المبلغ المدفوع", "طريقة الدفع", "إكرامية", "المستلم",
                                      "الباقي", "رقم العملية", "إجمالي الحساب", "الكاشير", "نقد", "بطاقة", "محفظة",
                                      "أخرى"};

// Looks a key up without inserting it. A missing key, or a map that is no object, yields one
// shared null value, so lookups can be nested without checks. The reference otherwise points into
// the map and lasts only as long as it does.
const Json &at(const Json &map, const char *key) {
    static const Json absent;
    if (!map.is_object()) return absent;
    const auto it = map.find(key);
    return it == map.end() ? absent : *it;
}
// Gives a copy, with anything that is no object replaced by an empty object, so later lookups in
// it just find nothing.
Json mapOf(const Json &value) { return value.is_object() ? value : Json::object(); }
// Also reads numbers written as text; null, missing or malformed values count as 0.
double num(const Json &value) { return numberOf(value, 0); }
// A row the template model leaves out when the condition fails.
Json moneyIfAbove0(const Json &value) { return num(value) > 0 ? Json(rstMoneyText(num(value))) : Json(); }

// Hebrew has a word of its own here; every language other than English and Hebrew gets the Arabic
// one.
std::string takeawayWord(const std::string &lang) {
    if (lang == "en") return "Takeaway";
    if (lang == "he") return "לקחת";
    return "سفري";
}

// The stored template of `kind` with blocks, else the built-in definition; one raster picture.
QCoro::Task<kelu::EscPosBytes> renderLayout(PrintTemplateRepository &templates, QString kind, std::string lang,
                                            std::string paperSize, Json builtin, Json vars) {
    // The parameters are taken by value because this coroutine may be suspended here, when the
    // caller's own variables could already be gone.
    QCoro::Task<std::optional<PrintTemplate>> finding =
        templates.bestFor(kind, QString::fromStdString(lang), QString::fromStdString(paperSize));
    const std::optional<PrintTemplate> stored = co_await finding;
    kelu::PrintDefinition definition;
    if (stored) definition = kelu::PrintDefinition::fromJsonString(stored->definitionJson.toStdString(), lang);
    // Covers two cases with one test: no template was stored, or the stored one came out empty
    // after parsing.
    if (definition.isEmpty()) definition = kelu::PrintDefinition(std::move(builtin), lang);
    const kelu::EscPosRenderer renderer;
    // The renderer, the definition and the variables are locals of this coroutine, so they stay
    // alive until the drawing has been awaited.
    QCoro::Task<kelu::EscPosBytes> drawing = renderer.render(definition, lang != "en", vars);
    kelu::EscPosBytes bytes = co_await drawing;
    co_return bytes;
}

// The part of a definition before its blocks; the caller adds "blocks" to the returned object.
Json commonHead(const std::string &paperSize) {
    return Json{{"paper", rstPaperJson(paperSize)}, {"font", "IBM Plex Sans Arabic"}, {"font_scale", 1}};
}
Json metaRow(const std::string &label, const std::string &value) { return Json{{"label", label}, {"value", value}}; }

// The blocks both built-in definitions share.
Json storeHeaderBlock() {
    return {{"type", "store_header"}, {"align", "center"}, {"bold", true}, {"lines", Json::array({"{{store.name}}"})}};
}
Json titleBlock() {
    return {{"type", "doc_title"}, {"align", "center"}, {"bold", true}, {"size", "wide"}, {"text", "{{doc.title}}"}};
}
// The type is a parameter because the same text stands twice in each layout: as "tax_info" near
// the top and as "footer_note" before the cut.
Json notFinalBlock(const char *type) {
    return {{"type", type}, {"align", "center"}, {"bold", true}, {"text", "{{bill.not_final}}"}};
}
Json whereBlock() {
    return {{"type", "doc_title"}, {"align", "right"}, {"bold", true}, {"size", "double"}, {"text", "{{order.where}}"}};
}
// The rows name the variables "paid" and "remaining". On the table bill both are null until
// something has been paid; on the receipt both always hold a text.
Json paidRemainingBlock(const PrelimBillLabels &l) {
    return {{"type", "payment"},
            {"align", "right"},
            {"rows", Json::array({"paid", "remaining"})},
            {"emphasize", "remaining"},
            {"em_bold", true},
            {"labels", {{"paid", l.paid}, {"remaining", l.remaining}}}};
}

}  // namespace

// Only the exact text "en" selects English; any other language gets the Arabic table. The
// reference is to a constant that lives as long as the program.
const PrelimBillLabels &PrelimBillLabels::of(const std::string &lang) { return lang == "en" ? kBillEn : kBillAr; }
const PaymentReceiptLabels &PaymentReceiptLabels::of(const std::string &lang) {
    return lang == "en" ? kReceiptEn : kReceiptAr;
}

// Searching backwards from position 0 can match only at the very start, so "58" and "58 mm" are
// narrow while "158mm" is not. An empty text gives "80mm".
std::string rstPaperSize(const std::string &paper) { return paper.rfind("58", 0) == 0 ? "58mm" : "80mm"; }

// Compares with the exact text "58mm", so the size has to pass through rstPaperSize first: a bare
// "58" would get the width of 80 and 576 dots.
Json rstPaperJson(const std::string &paperSize) {
    const bool narrow = paperSize == "58mm";
    return Json{{"size", paperSize}, {"width_mm", narrow ? 58 : 80}, {"print_width_dots", narrow ? 384 : 576}};
}

// Reads "bill", "session" and "orders" from the detail and tolerates any of them missing. The
// totals are taken from the bill as they stand and are not summed from the items. The time is a
// parameter, so the date and time texts depend on the arguments and not on the clock.
Json TableBillTemplate::buildVars(const Json &detail, const std::string &currency, const std::string &lang,
                                  const std::string &storeName, const std::string &tableLabel, const QDateTime &now) {
    const PrelimBillLabels &l = PrelimBillLabels::of(lang);
    const Json bill = mapOf(at(detail, "bill"));
    const Json session = mapOf(at(detail, "session"));
    std::vector<Json> orders;
    if (at(detail, "orders").is_array())
        for (const Json &order : at(detail, "orders")) orders.push_back(mapOf(order));
    // The session's own number comes first, then that of the first order, then an empty text. The
    // test is for null, not for emptiness, so an empty display_no in the session is kept.
    std::string number = textOf(session, "display_no");
    if (at(session, "display_no").is_null()) number = orders.empty() ? std::string() : textOf(orders.front(), "display_number");
    Json items = Json::array();
    bool delivery = false;
    for (const Json &order : orders) {
        // One delivery order is enough to label the service charge of the whole bill as a delivery
        // fee. This stands before the check for items, so an order without an item list counts
        // too.
        if (textOf(order, "order_type") == "DELIVERY") delivery = true;
        if (!at(order, "items").is_array()) continue;
        for (const Json &raw : at(order, "items")) {
            const Json item = mapOf(raw);
            // The presence of the key decides, whatever its value; such an item is not listed at
            // all.
            if (item.contains("cancelled_at")) continue;
            const double qty = num(at(item, "qty"));
            // The price of one piece includes its options: a unit price of 20 with options of 3
            // gives 23, and a quantity of 2 makes the line total 46.
            const double price = num(at(item, "unit_price")) + num(at(item, "options_total"));
            Json lines = Json::array();
            if (at(item, "options").is_array()) {
                for (const Json &option : at(item, "options")) {
                    const std::string label = localized(mapOf(option), "value_label", lang);
                    if (!label.empty()) lines.push_back("+ " + label);
                }
            }
            const std::string discountType = textOf(item, "discount_type");
            const double discount = num(at(item, "discount_value"));
            // The discount is only described in a line below the item and not subtracted from the
            // item's total. A type of PERCENT with the value 10 reads "− Discount 10%" in English;
            // any other type but NONE shows the value as money.
            if (discount > 0 && discountType != "NONE") {
                const std::string amount =
                    discountType == "PERCENT" ? qtyText(at(item, "discount_value"), 0) + "%" : rstMoneyText(discount);
                lines.push_back(std::string("− ") + l.discount + " " + amount);
            }
            // Only a real boolean true sets the tag; a 1 or the text "true" does not.
            const Json &takeaway = at(item, "takeaway");
            const std::string tag =
                takeaway.is_boolean() && takeaway.get<bool>() ? "[" + takeawayWord(lang) + "] " : std::string();
            // Used for both "total" and "total_before_discount", as the item's discount is not
            // taken off here.
            const std::string total = rstMoneyText(price * qty);
            items.push_back(Json{{"name", tag + localized(item, "name", lang)},
                                 {"qty", qtyText(at(item, "qty"), 0)},
                                 {"price", rstMoneyText(price)},
                                 {"total", total},
                                 {"total_before_discount", total},
                                 {"lines", lines}});
        }
    }
    // Decides about the remaining amount by what was paid, not by what remains: a bill paid in
    // full still shows a remaining amount of zero, while one with no payment shows neither row.
    const bool paidSomething = num(at(bill, "paid_total")) > 0;
    std::string grandTotal = rstMoneyText(num(at(bill, "grand_total")));
    if (!currency.empty()) grandTotal += " " + currency;
    // With a table label this reads like "Table 5", without one like "Order #12".
    const std::string where =
        tableLabel.empty() ? std::string(l.order) + " #" + number : std::string(l.table) + " " + tableLabel;
    // The texts left empty here keep their keys in the model; the receipt later fills in the
    // cashier and the waiter. Discount, service charge and tax become null unless above zero, and
    // the discount gets its minus sign here because the bill holds it as a positive amount.
    return Json{
        {"store", {{"name", storeName}, {"address", ""}, {"phone", ""}}},
        {"doc",
         {{"title", l.title},
          {"number", number},
          {"date", now.toString(QStringLiteral("yyyy-MM-dd")).toStdString()},
          {"time", now.toString(QStringLiteral("HH:mm")).toStdString()}}},
        {"cashier", {{"name", ""}}},
        {"customer", {{"name", ""}, {"mobile", ""}}},
        {"order", {{"number", number}, {"tables", tableLabel}, {"where", where}, {"waiter", ""}, {"note", ""}}},
        {"bill", {{"not_final", l.notFinal}, {"guests", textOf(session, "guest_count")}}},
        {"items", items},
        {"subtotal", rstMoneyText(num(at(bill, "subtotal")))},
        {"discount", num(at(bill, "discount_total")) > 0 ? Json("-" + rstMoneyText(num(at(bill, "discount_total")))) : Json()},
        {"service_charge", moneyIfAbove0(at(bill, "service_charge_amount"))},
        {"service_charge_label", delivery ? l.deliveryFee : l.serviceCharge},
        {"tax_amount", moneyIfAbove0(at(bill, "tax_amount"))},
        {"grand_total", grandTotal},
        {"paid", moneyIfAbove0(at(bill, "paid_total"))},
        {"remaining", paidSomething ? Json(rstMoneyText(num(at(bill, "remaining")))) : Json()},
        {"qr", {{"zatca", ""}}},
    };
}

// Holds no amounts, only labels of the language and references to the variables of buildVars, so
// it depends on nothing but paper size and language.
Json TableBillTemplate::builtinDefinition(const std::string &paperSize, const std::string &lang) {
    const PrelimBillLabels &l = PrelimBillLabels::of(lang);
    Json definition = commonHead(paperSize);
    // The blocks print in this order. The label of the service charge row is itself a placeholder,
    // since whether it reads service charge or delivery fee is known only from the orders.
    definition["blocks"] = Json::array({
        storeHeaderBlock(),
        titleBlock(),
        notFinalBlock("tax_info"),
        {{"type", "divider"}, {"char", "="}},
        whereBlock(),
        {{"type", "meta"},
         {"rows", Json::array({metaRow(l.orderNo, "{{order.number}}"), metaRow(l.guests, "{{bill.guests}}"),
                               metaRow(l.time, "{{doc.date}} {{doc.time}}")})}},
        {{"type", "divider"}, {"char", "-"}},
        {{"type", "items_table"},
         {"show_header", true},
         {"header_bold", true},
         {"show_item_promotions", false},
         {"show_item_lines", true},
         {"columns", Json::array({{{"key", "qty"}, {"header", l.qty}, {"width", 5}, {"align", "right"}},
                                  {{"key", "name"}, {"header", l.item}, {"width", "auto"}, {"align", "right"}},
                                  {{"key", "total"}, {"header", l.amount}, {"width", 9}, {"align", "left"}, {"bold", true}}})}},
        {{"type", "divider"}, {"char", "-"}},
        {{"type", "totals"},
         {"align", "right"},
         {"rows", Json::array({"subtotal", "discount", "service_charge", "tax_amount", "grand_total"})},
         {"emphasize", "grand_total"},
         {"em_bold", true},
         {"labels",
          {{"subtotal", l.subtotal}, {"discount", l.discount}, {"service_charge", "{{service_charge_label}}"},
           {"tax_amount", l.tax}, {"grand_total", l.total}}}},
        paidRemainingBlock(l),
        {{"type", "divider"}, {"char", "="}},
        notFinalBlock("footer_note"),
        {{"type", "cut"}},
    });
    return definition;
}

QCoro::Task<kelu::EscPosBytes> TableBillTemplate::render(Json detail, std::string currency, std::string lang,
                                                         std::string paper, std::string storeName,
                                                         std::string tableLabel) const {
    // Normalised once, so that the search for a stored template and the built-in definition work
    // with the same size.
    const std::string size = rstPaperSize(paper);
    Json vars = buildVars(detail, currency, lang, storeName, tableLabel, QDateTime::currentDateTime());
    Json builtin = builtinDefinition(size, lang);
    QCoro::Task<kelu::EscPosBytes> drawing =
        renderLayout(_templates, QStringLiteral("table_bill"), lang, size, std::move(builtin), std::move(vars));
    kelu::EscPosBytes bytes = co_await drawing;
    co_return bytes;
}

// Takes the table bill's variables and replaces what differs for a payment. The item list and the
// other totals therefore stay available to a stored template, although the built-in receipt does
// not print the items.
Json PaymentReceiptTemplate::buildVars(const Json &detail, const std::string &cashierName, const std::string &currency,
                                       const std::string &lang, const Json &payment, const std::string &storeName,
                                       const std::string &tableLabel, const std::optional<std::string> &waiterName,
                                       const QDateTime &now) {
    const PaymentReceiptLabels &l = PaymentReceiptLabels::of(lang);
    Json vars = TableBillTemplate::buildVars(detail, currency, lang, storeName, tableLabel, now);
    vars["doc"]["title"] = l.title;
    vars["order"]["waiter"] = waiterName.value_or(std::string());
    vars["cashier"]["name"] = cashierName;
    vars["currency"] = currency;
    const Json paymentBill = mapOf(at(payment, "bill"));
    const double paidTotal = num(at(paymentBill, "paid_total"));
    // The bill that comes with the payment has precedence; if it shows nothing paid, the amount
    // from the session's bill is used. The result is a text even for zero, so the row stays,
    // unlike on the table bill.
    vars["paid"] = rstMoneyText(paidTotal > 0 ? paidTotal : num(vars["paid"]));
    vars["remaining"] = rstMoneyText(num(at(paymentBill, "remaining")));
    // The four known methods are matched exactly, in lower case; any other text is printed as it
    // came.
    const std::string method = textOf(payment, "method");
    std::string methodLabel = method;
    if (method == "cash") methodLabel = l.cash;
    else if (method == "card") methodLabel = l.card;
    else if (method == "wallet") methodLabel = l.wallet;
    else if (method == "other") methodLabel = l.other;
    const double amount = num(at(payment, "amount"));
    const double tip = num(at(payment, "tip_amount"));
    const Json &receivedValue = at(payment, "received_amount");
    // Both start as null and stay so unless a received amount is given as a JSON number, which
    // leaves their rows without a value.
    Json received, change;
    if (receivedValue.is_number()) {
        const double r = receivedValue.get<double>();
        received = rstMoneyText(r);
        // The tip comes out of the money handed over as well: 100 received for an amount of 80
        // with a tip of 5 gives 15 in change. The margin keeps a tiny rounding remainder of the
        // floating-point subtraction from appearing as change; exact or too little money gives
        // none.
        if (r - amount - tip > 0.005) change = rstMoneyText(r - amount - tip);
    }
    const std::string reference = textOf(payment, "reference_no");
    // Tip, received, change and reference may be null here, while number, amount and method are
    // always texts.
    vars["payment"] = Json{{"no", textOf(payment, "no")},
                           {"amount", rstMoneyText(amount)},
                           {"method", methodLabel},
                           {"tip", tip > 0 ? Json(rstMoneyText(tip)) : Json()},
                           {"received", received},
                           {"change", change},
                           {"reference", reference.empty() ? Json() : Json(reference)}};
    return vars;
}

// Draws on two label sets: the texts shared with the table bill come from its labels, the rest
// from the receipt's own. The only row in the totals block is the bill total, as the payment
// itself stands in the larger rows above.
Json PaymentReceiptTemplate::builtinDefinition(const std::string &paperSize, const std::string &lang) {
    const PrelimBillLabels &b = PrelimBillLabels::of(lang);
    const PaymentReceiptLabels &l = PaymentReceiptLabels::of(lang);
    Json definition = commonHead(paperSize);
    definition["blocks"] = Json::array({
        storeHeaderBlock(),
        titleBlock(),
        notFinalBlock("tax_info"),
        {{"type", "divider"}, {"char", "line"}, {"thickness", 2}},
        whereBlock(),
        {{"type", "meta"},
         {"rows", Json::array({metaRow(b.orderNo, "{{order.number}}"), metaRow(l.paymentNo, "{{payment.no}}"),
                               metaRow(b.time, "{{doc.date}} {{doc.time}}"), metaRow(l.cashier, "{{cashier.name}}")})}},
        {{"type", "divider"}, {"char", "line"}, {"thickness", 1}},
        {{"type", "meta"},
         {"bold", true},
         {"size", "tall"},
         {"rows", Json::array({metaRow(l.amountPaid, "{{payment.amount}} {{currency}}"),
                               metaRow(l.method, "{{payment.method}}")})}},
        {{"type", "meta"},
         {"rows", Json::array({metaRow(l.tip, "{{payment.tip}}"), metaRow(l.received, "{{payment.received}}"),
                               metaRow(l.change, "{{payment.change}}"), metaRow(l.reference, "{{payment.reference}}")})}},
        {{"type", "divider"}, {"char", "line"}, {"thickness", 1}},
        {{"type", "totals"}, {"align", "right"}, {"rows", Json::array({"grand_total"})}, {"labels", {{"grand_total", l.billTotal}}}},
        paidRemainingBlock(b),
        {{"type", "divider"}, {"char", "line"}, {"thickness", 2}},
        notFinalBlock("footer_note"),
        {{"type", "cut"}},
    });
    return definition;
}

QCoro::Task<kelu::EscPosBytes> PaymentReceiptTemplate::render(Json detail, std::string cashierName,
                                                              std::string currency, std::string lang,
                                                              std::string paper, Json payment, std::string storeName,
                                                              std::string tableLabel,
                                                              std::optional<std::string> waiterName) const {
    const std::string size = rstPaperSize(paper);
    // The variables and the built-in definition are complete before the first wait, so all of the
    // receipt describes the same moment.
    Json vars = buildVars(detail, cashierName, currency, lang, payment, storeName, tableLabel, waiterName,
                          QDateTime::currentDateTime());
    Json builtin = builtinDefinition(size, lang);
    QCoro::Task<kelu::EscPosBytes> drawing =
        renderLayout(_templates, QStringLiteral("payment_receipt"), lang, size, std::move(builtin), std::move(vars));
    kelu::EscPosBytes bytes = co_await drawing;
    co_return bytes;
}

}  // namespace kelu
