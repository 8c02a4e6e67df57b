#include "data/models/platform/approval.h"

#include "core/utils/json_date.h"
#include "data/models/model_json.h"

#include <string_view>

namespace rest {

namespace {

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

Approval Approval::fromJson(const Json &json) {
    Approval approval;
    approval.id = asInt(jsonField(json, "id"));
    approval.documentType = asString(jsonField(json, "document_type"));
    approval.documentId = asInt(jsonField(json, "document_id"));
    approval.documentNumber = asStringOrNull(jsonField(json, "document_number"));
    approval.reason = asString(jsonField(json, "reason"));
    approval.amount = asDouble(jsonField(json, "amount"));
    approval.note = asStringOrNull(jsonField(json, "note"));
    approval.requestedByName = asStringOrNull(jsonField(json, "requested_by_name"));
    approval.status = asString(jsonField(json, "status"), "pending");
    approval.createdAt = asDate(jsonField(json, "created_at"));
    return approval;
}

Json Approval::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["document_type"] = documentType;
    json["document_id"] = documentId;
    json["document_number"] = orNull(documentNumber);
    json["reason"] = reason;
    json["amount"] = amount;
    json["note"] = orNull(note);
    json["requested_by_name"] = orNull(requestedByName);
    json["status"] = status;
    json["created_at"] = dateJson(createdAt);
    return json;
}

std::string Approval::reasonLabel() const {
    for (const ReasonLabel &row : kReasonLabels) {
        if (row.reason == reason) return std::string(row.label);
    }
    return reason;
}

}  // namespace rest
