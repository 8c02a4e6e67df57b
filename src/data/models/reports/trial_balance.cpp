#include "data/models/reports/trial_balance.h"

namespace kelu {

namespace rest {

TrialBalance TrialBalance::fromJson(const Json &json) {
    TrialBalance balance;
    const Json totals = asMap(jsonField(json, "totals"));
    for (const auto &[name, value] : totals.items()) {
        if (name != "balanced") balance.totals.emplace_back(name, asDouble(value));
    }
    balance.rows = asList(jsonField(json, "rows"), [](const Json &row) { return row; });
    if (const Json &flag = jsonField(totals, "balanced"); !flag.is_null()) balance.balanced = asBool(flag, true);
    return balance;
}

Json TrialBalance::toJson() const {
    Json totalMap = Json::object();
    for (const auto &[name, value] : totals) totalMap[name] = value;
    if (balanced) totalMap["balanced"] = *balanced;
    Json json = Json::object();
    json["rows"] = rows;
    json["totals"] = std::move(totalMap);
    return json;
}

double TrialBalance::total(const std::string &name) const {
    for (const auto &[key, value] : totals) {
        if (key == name) return value;
    }
    return 0;
}

}  // namespace rest

}  // namespace kelu
