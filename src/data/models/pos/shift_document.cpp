#include "data/models/pos/shift_document.h"

#include "data/models/pos/shift_readers.h"

namespace kelu {

namespace rest {

namespace {

std::optional<QString> textOrNull(const Json &value) {
    const std::optional<std::string> text = asStringOrNull(value);
    if (!text) return std::nullopt;
    return QString::fromStdString(*text);
}

// The value's text, trimmed; none when absent or empty.
std::optional<QString> trimmedOrNull(const Json &value) {
    if (value.is_null()) return std::nullopt;
    const QString text = QString::fromStdString(asString(value)).trimmed();
    if (text.isEmpty()) return std::nullopt;
    return text;
}

// The first of the keys that is present with a value.
const Json &firstPresent(const Json &json, std::initializer_list<std::string_view> keys) {
    for (std::string_view key : keys) {
        const Json &value = jsonField(json, key);
        if (!value.is_null()) return value;
    }
    return jsonField(json, *keys.begin());
}

}  // namespace

ShiftDocument ShiftDocument::fromJson(const Json &json) {
    ShiftDocument document;
    document.id = shiftWhole(jsonField(json, "id"));
    document.docNumber = QString::fromStdString(asString(jsonField(json, "doc_number")));
    document.customerName = textOrNull(jsonField(json, "customer_name"));
    document.total = shiftReal(firstPresent(json, {"grand_total", "total", "amount"}));
    document.status = shiftWhole(jsonField(json, "status"));
    document.createdAt = shiftTime(jsonField(json, "created_at"));
    document.paymentMethod = textOrNull(jsonField(json, "payment_method"));
    const Json &invoiceId = jsonField(json, "invoice_id");
    if (!invoiceId.is_null()) document.invoiceId = shiftWhole(invoiceId);
    document.table = trimmedOrNull(jsonField(json, "table"));
    if (auto type = trimmedOrNull(jsonField(json, "order_type"))) document.orderType = type->toUpper();
    document.orderNumber = trimmedOrNull(jsonField(json, "order_number"));
    document.invoiceNumber = trimmedOrNull(jsonField(json, "invoice_number"));
    const Json &tip = jsonField(json, "is_tip");
    document.isTip = tip.is_boolean() && tip.get<bool>();
    return document;
}

}  // namespace rest

}  // namespace kelu
