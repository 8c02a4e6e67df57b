#include "data/models/restaurant/option_group.h"

#include "data/models/model_json.h"

#include <algorithm>

namespace rest {

bool optionValuesValid(const std::string &name, const std::vector<OptionValue> &values) {
    if (trimmedText(name).empty() || values.empty()) return false;
    return std::all_of(values.begin(), values.end(),
                       [](const OptionValue &value) { return value.isValid(); });
}

OptionGroup OptionGroup::blank(std::optional<std::vector<OptionValue>> values) {
    OptionGroup group;
    group.values = values ? std::move(*values) : std::vector<OptionValue>{OptionValue()};
    return group;
}

OptionGroup OptionGroup::fromJson(const Json &json) {
    OptionGroup group;
    group.id = asIntOrNull(jsonField(json, "id"));
    group.templateId = asIntOrNull(jsonField(json, "template_id"));
    group.name = asString(jsonField(json, "name"));
    group.selectionType = asString(jsonField(json, "selection_type"), "single");
    group.isRequired = asBool(jsonField(json, "is_required"));
    group.minSelect = asInt(jsonField(json, "min_select"));
    group.maxSelect = asInt(jsonField(json, "max_select"), 1);
    group.isActive = asBool(jsonField(json, "is_active"), true);
    group.values = asList(jsonField(json, "values"), OptionValue::fromJson);
    return group;
}

Json OptionGroup::toJson() const {
    Json json = Json::object();
    if (id) json["id"] = *id;
    json["template_id"] = orNull(templateId);
    json["name"] = trimmedText(name);
    json["selection_type"] = selectionType;
    json["is_required"] = isRequired;
    json["min_select"] = minSelect;
    json["max_select"] = maxSelect;
    json["is_active"] = isActive;
    json["values"] = listJson(values);
    return json;
}

bool OptionGroup::isValid() const { return optionValuesValid(name, values); }

}  // namespace rest
