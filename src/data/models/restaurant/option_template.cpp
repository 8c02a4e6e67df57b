#include "data/models/restaurant/option_template.h"

#include "data/models/model_json.h"
#include "data/models/restaurant/option_group.h"

namespace rest {

OptionTemplate OptionTemplate::blank(std::int64_t sort,
                                     std::optional<std::vector<OptionValue>> values) {
    OptionTemplate result;
    result.sort = sort;
    result.values = values ? std::move(*values) : std::vector<OptionValue>{OptionValue()};
    return result;
}

OptionTemplate OptionTemplate::fromJson(const Json &json) {
    OptionTemplate result;
    result.id = asIntOrNull(jsonField(json, "id"));
    result.name = asString(jsonField(json, "name"));
    result.selectionType = asString(jsonField(json, "selection_type"), "single");
    result.isRequired = asBool(jsonField(json, "is_required"));
    result.minSelect = asInt(jsonField(json, "min_select"));
    result.maxSelect = asInt(jsonField(json, "max_select"), 1);
    result.sort = asInt(jsonField(json, "sort"));
    result.isActive = asBool(jsonField(json, "is_active"), true);
    result.linkedItems = asInt(jsonField(json, "linked_items"));
    result.values = asList(jsonField(json, "values"), OptionValue::fromJson);
    return result;
}

Json OptionTemplate::toJson() const {
    Json json = Json::object();
    json["name"] = trimmedText(name);
    json["selection_type"] = selectionType;
    json["is_required"] = isRequired;
    json["min_select"] = minSelect;
    json["max_select"] = maxSelect;
    json["sort"] = sort;
    json["is_active"] = isActive;
    json["values"] = listJson(values);
    return json;
}

OptionTemplate OptionTemplate::copy() const {
    OptionTemplate result = *this;
    result.values.clear();
    for (const OptionValue &value : values) result.values.push_back(value.copy());
    return result;
}

bool OptionTemplate::isValid() const { return optionValuesValid(name, values); }

}  // namespace rest
