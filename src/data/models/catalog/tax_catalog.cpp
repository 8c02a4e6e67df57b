#include "data/models/catalog/tax_catalog.h"

#include "data/models/model_json.h"

namespace rest {

TaxGroup TaxGroup::fromJson(const Json &json) {
    TaxGroup group;
    group.id = asInt(jsonField(json, "id"));
    group.name = asString(jsonField(json, "name"));
    group.isDefault = asBool(jsonField(json, "is_default"));
    group.totalRate = asDouble(jsonField(json, "total_rate"));
    return group;
}

Json TaxGroup::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["name"] = name;
    json["is_default"] = isDefault;
    json["total_rate"] = totalRate;
    return json;
}

TaxCatalog TaxCatalog::fromJson(const Json &json) {
    TaxCatalog catalog;
    catalog.groups = asList(jsonField(json, "groups"), TaxGroup::fromJson);
    return catalog;
}

Json TaxCatalog::toJson() const {
    Json json = Json::object();
    json["groups"] = listJson(groups);
    return json;
}

}  // namespace rest
