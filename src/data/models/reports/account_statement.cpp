#include "data/models/reports/account_statement.h"

#include "core/utils/json_date.h"
#include "data/models/model_json.h"

namespace rest {

StatementRow StatementRow::fromJson(const Json &json) {
    StatementRow row;
    row.date = asDate(jsonField(json, "date"));
    row.number = asString(jsonField(json, "number"));
    row.kind = asString(jsonField(json, "kind"));
    row.description = asStringOrNull(jsonField(json, "description"));
    row.sourceType = asStringOrNull(jsonField(json, "source_type"));
    row.partyName = asStringOrNull(jsonField(json, "party_name"));
    row.currency = asString(jsonField(json, "currency"), "ILS");
    row.debitBase = asDouble(jsonField(json, "debit_base"));
    row.creditBase = asDouble(jsonField(json, "credit_base"));
    row.runningBase = asDouble(jsonField(json, "running_base"));
    return row;
}

Json StatementRow::toJson() const {
    Json json = Json::object();
    json["date"] = dateJson(date);
    json["number"] = number;
    json["kind"] = kind;
    json["description"] = orNull(description);
    json["source_type"] = orNull(sourceType);
    json["party_name"] = orNull(partyName);
    json["currency"] = currency;
    json["debit_base"] = debitBase;
    json["credit_base"] = creditBase;
    json["running_base"] = runningBase;
    return json;
}

AccountStatement AccountStatement::fromJson(const Json &json) {
    AccountStatement statement;
    statement.account = LedgerAccount::fromJson(asMap(jsonField(json, "account")));
    statement.from = asDate(jsonField(json, "from"));
    statement.to = asDate(jsonField(json, "to"));
    statement.openingBase = asDouble(jsonField(json, "opening_base"));
    statement.closingBase = asDouble(jsonField(json, "closing_base"));
    statement.nature = asString(jsonField(json, "nature"), "debit");
    statement.rows = asList(jsonField(json, "rows"), StatementRow::fromJson);
    return statement;
}

Json AccountStatement::toJson() const {
    Json json = Json::object();
    json["account"] = account.toJson();
    json["from"] = dateJson(from);
    json["to"] = dateJson(to);
    json["opening_base"] = openingBase;
    json["closing_base"] = closingBase;
    json["nature"] = nature;
    json["rows"] = listJson(rows);
    return json;
}

}  // namespace rest
