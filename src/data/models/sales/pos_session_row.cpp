#include "data/models/sales/pos_session_row.h"

#include "core/utils/json_date.h"
#include "data/models/model_json.h"

namespace rest {

PosSessionRow PosSessionRow::fromJson(const Json &json) {
    PosSessionRow row;
    row.id = asInt(jsonField(json, "id"));
    row.deviceId = asIntOrNull(jsonField(json, "device_id"));
    row.cashierId = asIntOrNull(jsonField(json, "cashier_id"));
    row.warehouseId = asIntOrNull(jsonField(json, "warehouse_id"));
    row.cashAccountId = asIntOrNull(jsonField(json, "cash_account_id"));
    row.openedAt = asDate(jsonField(json, "opened_at"));
    row.closedAt = asDate(jsonField(json, "closed_at"));
    row.openingFloat = asDouble(jsonField(json, "opening_float"));
    row.expectedCash = asDouble(jsonField(json, "expected_cash"));
    row.countedCash = asDoubleOrNull(jsonField(json, "counted_cash"));
    row.difference = asDoubleOrNull(jsonField(json, "difference"));
    row.status = asString(jsonField(json, "status"), "open");
    row.invoicesCount = asInt(jsonField(json, "invoices_count"));
    row.salesTotal = asDouble(jsonField(json, "sales_total"));
    return row;
}

Json PosSessionRow::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["device_id"] = orNull(deviceId);
    json["cashier_id"] = orNull(cashierId);
    json["warehouse_id"] = orNull(warehouseId);
    json["cash_account_id"] = orNull(cashAccountId);
    json["opened_at"] = dateJson(openedAt);
    json["closed_at"] = dateJson(closedAt);
    json["opening_float"] = openingFloat;
    json["expected_cash"] = expectedCash;
    json["counted_cash"] = orNull(countedCash);
    json["difference"] = orNull(difference);
    json["status"] = status;
    json["invoices_count"] = invoicesCount;
    json["sales_total"] = salesTotal;
    return json;
}

}  // namespace rest
