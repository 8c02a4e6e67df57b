#include "data/models/reports/journal_entry.h"

#include "core/utils/json_date.h"
#include "data/models/model_json.h"

#include <string_view>

namespace rest {

namespace {

struct KindLabel {
    std::string_view kind;
    std::string_view label;
};

constexpr KindLabel kKindLabels[] = {
    {"opening", "رصيد افتتاحي"}, {"manual", "قيد يدوي"}, {"sales", "مبيعات"},
    {"purchase", "مشتريات"},     {"treasury", "خزينة"},  {"inventory", "مخزون"},
};

constexpr std::string_view kNoKind = "قيد";

}  // namespace

JournalLine JournalLine::fromJson(const Json &json) {
    JournalLine line;
    line.accountCode = asString(jsonField(json, "account_code"));
    line.accountName = asString(jsonField(json, "account_name"));
    line.partyName = asStringOrNull(jsonField(json, "party_name"));
    line.currency = asStringOrNull(jsonField(json, "currency"));
    line.debit = asDouble(jsonField(json, "debit"));
    line.credit = asDouble(jsonField(json, "credit"));
    line.debitBase = asDouble(jsonField(json, "debit_base"));
    line.creditBase = asDouble(jsonField(json, "credit_base"));
    line.description = asStringOrNull(jsonField(json, "description"));
    return line;
}

Json JournalLine::toJson() const {
    Json json = Json::object();
    json["account_code"] = accountCode;
    json["account_name"] = accountName;
    json["party_name"] = orNull(partyName);
    json["currency"] = orNull(currency);
    json["debit"] = debit;
    json["credit"] = credit;
    json["debit_base"] = debitBase;
    json["credit_base"] = creditBase;
    json["description"] = orNull(description);
    return json;
}

JournalEntry JournalEntry::fromJson(const Json &json) {
    JournalEntry entry;
    entry.id = asInt(jsonField(json, "id"));
    entry.number = asString(jsonField(json, "number"));
    entry.entryDate = asDate(jsonField(json, "entry_date"));
    entry.kind = asString(jsonField(json, "kind"));
    entry.status = asString(jsonField(json, "status"), "posted");
    entry.description = asStringOrNull(jsonField(json, "description"));
    entry.reversalOfId = asIntOrNull(jsonField(json, "reversal_of_id"));
    entry.reversalId = asIntOrNull(jsonField(json, "reversal_id"));
    entry.postedAt = asDate(jsonField(json, "posted_at"));
    entry.totalBase = asDouble(jsonField(json, "total_base"));
    entry.linesCount = asIntOrNull(jsonField(json, "lines_count"));
    entry.lines = asList(jsonField(json, "lines"), JournalLine::fromJson);
    return entry;
}

Json JournalEntry::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["number"] = number;
    json["entry_date"] = dateJson(entryDate);
    json["kind"] = kind;
    json["status"] = status;
    json["description"] = orNull(description);
    json["reversal_of_id"] = orNull(reversalOfId);
    json["reversal_id"] = orNull(reversalId);
    json["posted_at"] = dateJson(postedAt);
    json["total_base"] = totalBase;
    json["lines_count"] = orNull(linesCount);
    json["lines"] = listJson(lines);
    return json;
}

std::string JournalEntry::kindLabel() const {
    if (kind.empty()) return std::string(kNoKind);
    for (const KindLabel &row : kKindLabels) {
        if (row.kind == kind) return std::string(row.label);
    }
    return kind;
}

}  // namespace rest
