#include "data/models/treasury/voucher.h"

#include "core/utils/json_date.h"
#include "data/models/model_json.h"

namespace rest {

VoucherLine VoucherLine::fromJson(const Json &json) {
    VoucherLine line;
    line.id = asInt(jsonField(json, "id"));
    line.method = asString(jsonField(json, "method"), "cash");
    line.cashAccountId = asIntOrNull(jsonField(json, "cash_account_id"));
    line.currency = asString(jsonField(json, "currency"), "ILS");
    line.amount = asDouble(jsonField(json, "amount"));
    line.feeAmount = asDouble(jsonField(json, "fee_amount"));
    line.chequeId = asIntOrNull(jsonField(json, "cheque_id"));
    line.reference = asStringOrNull(jsonField(json, "reference"));
    return line;
}

Json VoucherLine::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["method"] = method;
    json["cash_account_id"] = orNull(cashAccountId);
    json["currency"] = currency;
    json["amount"] = amount;
    json["fee_amount"] = feeAmount;
    json["cheque_id"] = orNull(chequeId);
    json["reference"] = orNull(reference);
    return json;
}

VoucherSettlement VoucherSettlement::fromJson(const Json &json) {
    VoucherSettlement settlement;
    settlement.id = asInt(jsonField(json, "id"));
    settlement.targetType = asString(jsonField(json, "target_type"));
    settlement.targetId = asInt(jsonField(json, "target_id"));
    settlement.amount = asDouble(jsonField(json, "amount"));
    return settlement;
}

Json VoucherSettlement::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["target_type"] = targetType;
    json["target_id"] = targetId;
    json["amount"] = amount;
    return json;
}

Voucher Voucher::fromJson(const Json &json) {
    Voucher voucher;
    voucher.id = asInt(jsonField(json, "id"));
    voucher.number = asString(jsonField(json, "number"));
    voucher.status = asString(jsonField(json, "status"), "draft");
    voucher.documentDate = asDate(jsonField(json, "document_date"));
    voucher.partyName = asStringOrNull(jsonField(json, "party_name"));
    voucher.purpose = asStringOrNull(jsonField(json, "purpose"));
    voucher.currency = asString(jsonField(json, "currency"), "ILS");
    voucher.exchangeRate = asDouble(jsonField(json, "exchange_rate"), 1);
    voucher.total = asDouble(jsonField(json, "total"));
    voucher.totalBase = asDouble(jsonField(json, "total_base"));
    voucher.allocatedBase = asDouble(jsonField(json, "allocated_base"));
    voucher.unallocatedBase = asDouble(jsonField(json, "unallocated_base"));
    voucher.reference = asStringOrNull(jsonField(json, "reference"));
    voucher.notes = asStringOrNull(jsonField(json, "notes"));
    voucher.cancelReason = asStringOrNull(jsonField(json, "cancel_reason"));
    voucher.lines = asList(jsonField(json, "lines"), VoucherLine::fromJson);
    voucher.settlements = asList(jsonField(json, "settlements"), VoucherSettlement::fromJson);
    return voucher;
}

Json Voucher::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["number"] = number;
    json["status"] = status;
    json["document_date"] = dateJson(documentDate);
    json["party_name"] = orNull(partyName);
    json["purpose"] = orNull(purpose);
    json["currency"] = currency;
    json["exchange_rate"] = exchangeRate;
    json["total"] = total;
    json["total_base"] = totalBase;
    json["allocated_base"] = allocatedBase;
    json["unallocated_base"] = unallocatedBase;
    json["reference"] = orNull(reference);
    json["notes"] = orNull(notes);
    json["cancel_reason"] = orNull(cancelReason);
    json["lines"] = listJson(lines);
    json["settlements"] = listJson(settlements);
    return json;
}

}  // namespace rest
