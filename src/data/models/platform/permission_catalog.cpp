#include "data/models/platform/permission_catalog.h"

#include "data/models/model_json.h"
#include "data/models/text_list.h"

namespace kelu {

namespace rest {

PermissionResource PermissionResource::fromJson(const std::string &key, const Json &json) {
    PermissionResource resource;
    resource.key = key;
    resource.label = asString(jsonField(json, "label"), key);
    resource.actions = nonEmptyTextList(jsonField(json, "actions"));
    resource.note = asStringOrNull(jsonField(json, "note"));
    return resource;
}

Json PermissionResource::toJson() const {
    Json json = Json::object();
    json["label"] = label;
    json["actions"] = actions;
    json["note"] = orNull(note);
    return json;
}

PermissionModule PermissionModule::fromJson(const std::string &key, const Json &json) {
    PermissionModule module;
    module.key = key;
    const Json &resources = jsonField(json, "resources");
    if (resources.is_object()) {
        for (const auto &[resourceKey, value] : resources.items()) {
            module.resources.push_back(PermissionResource::fromJson(resourceKey, asMap(value)));
        }
    }
    module.label = asString(jsonField(json, "label"), key);
    return module;
}

Json PermissionModule::toJson() const {
    Json json = Json::object();
    json["label"] = label;
    Json resourceMap = Json::object();
    for (const PermissionResource &resource : resources) {
        resourceMap[resource.key] = resource.toJson();
    }
    json["resources"] = std::move(resourceMap);
    return json;
}

PermissionCatalog PermissionCatalog::fromJson(const Json &json) {
    PermissionCatalog catalog;
    const Json &modules = jsonField(json, "modules");
    if (modules.is_object()) {
        for (const auto &[key, value] : modules.items()) {
            catalog.modules.push_back(PermissionModule::fromJson(key, asMap(value)));
        }
    }
    const Json &labels = jsonField(jsonField(json, "actions"), "labels");
    if (labels.is_object()) {
        for (const auto &[action, label] : labels.items()) {
            catalog.actionLabels.emplace_back(action, asString(label));
        }
    }
    return catalog;
}

Json PermissionCatalog::toJson() const {
    Json moduleMap = Json::object();
    for (const PermissionModule &module : modules) moduleMap[module.key] = module.toJson();
    Json labels = Json::object();
    for (const auto &[action, label] : actionLabels) labels[action] = label;
    Json json = Json::object();
    json["modules"] = std::move(moduleMap);
    json["actions"] = {{"labels", std::move(labels)}};
    return json;
}

std::string PermissionCatalog::actionLabel(const std::string &action) const {
    for (const auto &[key, label] : actionLabels) {
        if (key == action) return label;
    }
    return action;
}

}  // namespace rest

}  // namespace kelu
