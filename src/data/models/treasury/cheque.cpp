#include "data/models/treasury/cheque.h"

#include "core/utils/json_date.h"
#include "data/models/model_json.h"

namespace rest {

ChequeDue ChequeDue::fromJson(const Json &json) {
    ChequeDue cheque;
    cheque.id = asInt(jsonField(json, "id"));
    cheque.number = asString(jsonField(json, "number"));
    cheque.direction = asString(jsonField(json, "direction"), "received");
    cheque.bankName = asStringOrNull(jsonField(json, "bank_name"));
    cheque.drawerName = asStringOrNull(jsonField(json, "drawer_name"));
    cheque.amount = asDouble(jsonField(json, "amount"));
    cheque.currency = asString(jsonField(json, "currency"), "ILS");
    cheque.dueDate = asDate(jsonField(json, "due_date"));
    cheque.status = asString(jsonField(json, "status"), "in_hand");
    cheque.overdueDays = asInt(jsonField(json, "overdue_days"));
    return cheque;
}

Json ChequeDue::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["number"] = number;
    json["direction"] = direction;
    json["bank_name"] = orNull(bankName);
    json["drawer_name"] = orNull(drawerName);
    json["amount"] = amount;
    json["currency"] = currency;
    json["due_date"] = dateJson(dueDate);
    json["status"] = status;
    json["overdue_days"] = overdueDays;
    return json;
}

Cheque Cheque::fromJson(const Json &json) {
    Cheque cheque;
    cheque.id = asInt(jsonField(json, "id"));
    cheque.currency = asString(jsonField(json, "currency"), "ILS");
    return cheque;
}

Json Cheque::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["currency"] = currency;
    return json;
}

}  // namespace rest
