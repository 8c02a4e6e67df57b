#include "data/models/treasury/fund_transfer.h"

#include "core/utils/json_date.h"
#include "data/models/model_json.h"

namespace rest {

FundTransfer FundTransfer::fromJson(const Json &json) {
    FundTransfer transfer;
    transfer.id = asInt(jsonField(json, "id"));
    transfer.number = asString(jsonField(json, "number"));
    transfer.status = asString(jsonField(json, "status"), "draft");
    transfer.documentDate = asDate(jsonField(json, "document_date"));
    transfer.fromCashAccountId = asIntOrNull(jsonField(json, "from_cash_account_id"));
    transfer.toCashAccountId = asIntOrNull(jsonField(json, "to_cash_account_id"));
    transfer.currency = asString(jsonField(json, "currency"), "ILS");
    transfer.amount = asDouble(jsonField(json, "amount"));
    transfer.toCurrency = asStringOrNull(jsonField(json, "to_currency"));
    transfer.toAmount = asDoubleOrNull(jsonField(json, "to_amount"));
    transfer.feeAmount = asDouble(jsonField(json, "fee_amount"));
    transfer.notes = asStringOrNull(jsonField(json, "notes"));
    return transfer;
}

Json FundTransfer::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["number"] = number;
    json["status"] = status;
    json["document_date"] = dateJson(documentDate);
    json["from_cash_account_id"] = orNull(fromCashAccountId);
    json["to_cash_account_id"] = orNull(toCashAccountId);
    json["currency"] = currency;
    json["amount"] = amount;
    json["to_currency"] = orNull(toCurrency);
    json["to_amount"] = orNull(toAmount);
    json["fee_amount"] = feeAmount;
    json["notes"] = orNull(notes);
    return json;
}

}  // namespace rest
