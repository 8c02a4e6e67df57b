#include "data/models/catalog/item_group.h"

#include "core/utils/secure_url.h"
#include "data/models/model_json.h"

namespace rest {

ItemGroup ItemGroup::fromJson(const Json &json) {
    ItemGroup group;
    group.id = asInt(jsonField(json, "id"));
    group.name = asString(jsonField(json, "name"));
    group.imageUrl = secureUrl(asStringOrNull(jsonField(json, "image_url")));
    group.parentId = asIntOrNull(jsonField(json, "parent_id"));
    group.code = asStringOrNull(jsonField(json, "code"));
    group.nameEn = asStringOrNull(jsonField(json, "name_en"));
    group.sort = asInt(jsonField(json, "sort"));
    group.defaultTaxGroupId = asIntOrNull(jsonField(json, "default_tax_group_id"));
    group.isActive = asBool(jsonField(json, "is_active"), true);
    group.childrenCount = asInt(jsonField(json, "children_count"));
    group.itemsCount = asInt(jsonField(json, "items_count"));
    return group;
}

Json ItemGroup::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["name"] = name;
    json["image_url"] = orNull(imageUrl);
    json["parent_id"] = orNull(parentId);
    json["code"] = orNull(code);
    json["name_en"] = orNull(nameEn);
    json["sort"] = sort;
    json["default_tax_group_id"] = orNull(defaultTaxGroupId);
    json["is_active"] = isActive;
    json["children_count"] = childrenCount;
    json["items_count"] = itemsCount;
    return json;
}

}  // namespace rest
