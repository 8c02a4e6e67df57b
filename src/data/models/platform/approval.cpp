/*
 * Converts approval requests to and from JSON and puts their reason codes into words. The code
 * itself stays in the record and in the JSON; reasonLabel looks up the Arabic text only when
 * asked.
 */
#include "data/models/platform/approval.h"

#include "data/models/model_fields.h"
#include "core/utils/json_date.h"

#include <string_view>

namespace kelu {

namespace rest {

namespace {

// Both views point at string literals, which live as long as the program, so the table owns no
// memory.
struct ReasonLabel {
    std::string_view reason;
    std::string_view label;
};

constexpr ReasonLabel kReasonLabels[] = {
    {"credit_limit", "تجاوز حد الائتمان"},
    {"discount_limit", "خصم فوق الحد"},
    {"amount_limit", "مبلغ فوق حد المستخدم"},
    {"negative_stock", "مخزون بالسالب"},
    {"price_below_cost", "سعر دون التكلفة"},
};

}  // namespace

#define KELU_REST_APPROVAL_FIELDS(F)         \
    F(id,              "id")                 \
    F(documentType,    "document_type")      \
    F(documentId,      "document_id")        \
    F(documentNumber,  "document_number")    \
    F(reason,          "reason")             \
    F(amount,          "amount")             \
    F(note,            "note")               \
    F(requestedByName, "requested_by_name")  \
    F(status,          "status")             \
    F(createdAt,       "created_at")

KELU_REST_JSON(Approval, KELU_REST_APPROVAL_FIELDS)

std::string Approval::reasonLabel() const {
    for (const ReasonLabel &row : kReasonLabels) {
        if (row.reason == reason) return std::string(row.label);
    }
    // A reason without a row in the table comes back as its raw code, so a new code still shows
    // something.
    return reason;
}

}  // namespace rest

}  // namespace kelu
