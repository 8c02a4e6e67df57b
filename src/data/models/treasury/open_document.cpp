#include "data/models/treasury/open_document.h"

#include "core/utils/json_date.h"
#include "data/models/model_json.h"

namespace rest {

OpenDocument OpenDocument::fromJson(const Json &json) {
    OpenDocument document;
    document.targetType = asString(jsonField(json, "target_type"));
    document.targetId = asInt(jsonField(json, "target_id"));
    document.number = asString(jsonField(json, "number"));
    document.documentDate = asDate(jsonField(json, "document_date"));
    document.dueDate = asDate(jsonField(json, "due_date"));
    document.currency = asString(jsonField(json, "currency"), "ILS");
    document.grandTotal = asDouble(jsonField(json, "grand_total"));
    document.remaining = asDouble(jsonField(json, "remaining"));
    return document;
}

Json OpenDocument::toJson() const {
    Json json = Json::object();
    json["target_type"] = targetType;
    json["target_id"] = targetId;
    json["number"] = number;
    json["document_date"] = dateJson(documentDate);
    json["due_date"] = dateJson(dueDate);
    json["currency"] = currency;
    json["grand_total"] = grandTotal;
    json["remaining"] = remaining;
    return json;
}

}  // namespace rest
