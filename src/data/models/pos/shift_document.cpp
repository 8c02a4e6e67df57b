#include "data/models/pos/shift_document.h"

#include "data/models/model_fields.h"
#include "data/models/pos/shift_readers.h"

namespace kelu {

namespace rest {

namespace {

// The first of the key, "total" and "amount" that holds a value; a value that is no number
// reads 0.
struct DocumentTotal {
    static void read(const Json &object, const char *key, double &out) {
        for (const char *name : {key, "total", "amount"}) {
            const Json &value = jsonField(object, name);
            if (!value.is_null()) {
                out = shiftReal(value);
                return;
            }
        }
        out = 0;
    }
};

// None for a null, else a whole number (0 when unreadable).
struct WholeOrNull {
    static void read(const Json &object, const char *key, std::optional<std::int64_t> &out) {
        const Json &value = jsonField(object, key);
        if (value.is_null()) out.reset();
        else out = shiftWhole(value);
    }
};

// The value's text, trimmed; none when absent or empty.
std::optional<QString> trimmedTextOrNull(const Json &value) {
    if (value.is_null()) return std::nullopt;
    const QString text = QString::fromStdString(asString(value)).trimmed();
    if (text.isEmpty()) return std::nullopt;
    return text;
}

struct TrimmedOrNone {
    static void read(const Json &object, const char *key, std::optional<QString> &out) {
        out = trimmedTextOrNull(jsonField(object, key));
    }
};

// As TrimmedOrNone, in upper case.
struct TrimmedUpperOrNone {
    static void read(const Json &object, const char *key, std::optional<QString> &out) {
        out = trimmedTextOrNull(jsonField(object, key));
        if (out) out = out->toUpper();
    }
};

}  // namespace

#define KELU_REST_SHIFT_DOCUMENT_FIELDS(F)             \
    F(id,            "id", shift_fields::Whole)        \
    F(docNumber,     "doc_number")                     \
    F(customerName,  "customer_name")                  \
    F(total,         "grand_total", DocumentTotal)     \
    F(status,        "status", shift_fields::Whole)    \
    F(createdAt,     "created_at", shift_fields::Time) \
    F(paymentMethod, "payment_method")                 \
    F(invoiceId,     "invoice_id", WholeOrNull)        \
    F(table,         "table", TrimmedOrNone)           \
    F(orderType,     "order_type", TrimmedUpperOrNone) \
    F(orderNumber,   "order_number", TrimmedOrNone)    \
    F(invoiceNumber, "invoice_number", TrimmedOrNone)  \
    F(isTip,         "is_tip", fields::TrueOnly)

KELU_REST_FROM_JSON(ShiftDocument, KELU_REST_SHIFT_DOCUMENT_FIELDS)

}  // namespace rest

}  // namespace kelu
