/*
 * Builds the upload body of one stored sale or return from its database row and the POS settings.
 * document() parses the stored items, sends each through line(), and puts the result of payments()
 * last. Ids leave as integers or null, while quantities, prices and the header's amounts leave as
 * text. No state is kept between calls.
 */
#include "data/services/sale_upload_body.h"

#include "domain/pos/pos_payment.h"

#include <cmath>

namespace kelu {

namespace {

// A derived cash or card part must be above this to be sent: with a total of 10 and 9.996 on card,
// the remaining 0.004 makes no cash payment.
constexpr double kCent = 0.005;

// An integer, or an integer text; null otherwise.
Json integerOrNull(const Json &value) {
    // A number stored with a fraction, such as 5.0, is not an integer here and ends as null.
    if (value.is_number_integer()) return value;
    if (value.is_string()) {
        if (const auto parsed = parseIntegerText(value.get_ref<const std::string &>())) return *parsed;
    }
    return nullptr;
}

// The first of the two keys whose value is not null (null when neither).
const Json &eitherKey(const Json &object, const char *first, const char *second) {
    // The result refers into the object passed in, so that object must outlive it.
    const Json &value = jsonField(object, first);
    return value.is_null() ? jsonField(object, second) : value;
}

// A text as it is, a number in its own decimal form; the fallback when null.
std::string textOr(const Json &value, const char *fallback) { return asString(value, fallback); }

Json textOrNull(const std::optional<QString> &value) {
    if (!value) return nullptr;
    return value->toStdString();
}

} // namespace

std::string SaleUploadBody::decimalText(double value) { return shortestDoubleText(value); }

std::optional<Json> SaleUploadBody::line(const Json &item) {
    if (!item.is_object() || item.empty()) return std::nullopt;
    // A null "product_id" gives way to "item_id". An item with neither id still makes a line, with
    // a null "item_id", and missing amounts become "0".
    return Json{{"item_id", integerOrNull(eitherKey(item, "product_id", "item_id"))},
                {"item_unit_id", integerOrNull(jsonField(item, "item_unit_id"))},
                {"qty", textOr(jsonField(item, "qty"), "0")},
                {"unit_price", textOr(eitherKey(item, "price", "unit_price"), "0")},
                {"discount_percent", textOr(jsonField(item, "discount_p"), "0")},
                {"discount_amount", textOr(jsonField(item, "discount_v"), "0")},
                {"promotion_id", integerOrNull(jsonField(item, "promotion_id"))},
                {"promotion_discount", textOr(jsonField(item, "promotion_discount"), "0")}};
}

Json SaleUploadBody::payments(const SaleInvoice &invoice) {
    Json out = Json::array();
    if (invoice.docType == QLatin1String("return")) return out;
    const std::vector<PosPayment> tenders = PosPayment::decode(invoice.paymentsJson.toStdString());
    if (!tenders.empty()) {
        for (const PosPayment &tender : tenders) out.push_back(tender.toJson());
        return out;
    }
    if (invoice.paymentStatus) return out;
    // Float noise of the subtraction is cut at a millionth, so 10.1 - 3.3 goes out as 6.8.
    const double cash = std::max(0.0, std::round((invoice.grandTotal - invoice.paidCard) * 1e6) / 1e6);
    // A total of 100 with 40 on card gives cash "60.0" and card "40.0". With 120 on card the cash
    // is held at 0 and left out, and the card part still goes out in full.
    if (cash > kCent) out.push_back({{"method", "cash"}, {"amount", decimalText(cash)}});
    if (invoice.paidCard > kCent) out.push_back({{"method", "card"}, {"amount", decimalText(invoice.paidCard)}});
    return out;
}

Json SaleUploadBody::document(const SaleInvoice &invoice, const PosSettings &settings) {
    Json lines = Json::array();
    // Parsing without exceptions turns unreadable text into a value that is no array, so "lines"
    // stays empty and nothing is thrown.
    const Json items = Json::parse(invoice.itemsJson.toStdString(), nullptr, false);
    if (items.is_array()) {
        for (const Json &item : items) {
            if (auto built = line(item)) lines.push_back(std::move(*built));
        }
    }
    Json body = Json::object();
    body["client_uuid"] = invoice.clientUuid.toStdString();
    body["local_number"] = invoice.manualNumber.toStdString();
    // The date is the till's local day: a sale at 22:30 UTC on a till three hours ahead carries
    // the next day's date.
    body["document_date"] = invoice.createdAt.toLocalTime().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
    body["customer_name"] = textOrNull(invoice.customerName);
    if (invoice.customerId) body["party_id"] = *invoice.customerId;
    body["currency"] = settings.currency;
    body["prices_include_tax"] = settings.pricesIncludeTax;
    body["discount_percent"] = decimalText(invoice.discountP);
    body["discount_amount"] = decimalText(invoice.discountV);
    body["grand_total"] = decimalText(invoice.grandTotal);
    body["notes"] = textOrNull(invoice.notes);
    body["lines"] = std::move(lines);
    body["payments"] = payments(invoice);
    return body;
}

}  // namespace kelu
