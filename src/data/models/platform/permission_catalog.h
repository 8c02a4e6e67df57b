// The permission catalog from which the user form builds its permission keys. A key joins the
// module, the resource and the action with "." ("settings.branches.view").
#pragma once

#include "base/json/json_utils.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kelu {

namespace rest {

struct PermissionResource {
    std::string key;
    // Defaults to the key.
    std::string label;
    // The actions the resource offers ("view", "create", "update" ...).
    std::vector<std::string> actions;
    // An explanation shown under the resource.
    std::optional<std::string> note;

    // key: the entry's key in "resources".
    static PermissionResource fromJson(const std::string &key, const Json &json);
    Json toJson() const;

    bool operator==(const PermissionResource &) const = default;
};

struct PermissionModule {
    std::string key;
    // Defaults to the key.
    std::string label;
    std::vector<PermissionResource> resources;

    // key: the entry's key in "modules".
    static PermissionModule fromJson(const std::string &key, const Json &json);
    Json toJson() const;

    bool operator==(const PermissionModule &) const = default;
};

struct PermissionCatalog {
    std::vector<PermissionModule> modules;
    // Action key -> label, in the reply's order.
    std::vector<std::pair<std::string, std::string>> actionLabels;

    static PermissionCatalog fromJson(const Json &json);
    // {"modules": {key: module}, "actions": {"labels": {action: label}}}
    Json toJson() const;

    // The label of an action, or the action itself when it has none.
    std::string actionLabel(const std::string &action) const;

    bool operator==(const PermissionCatalog &) const = default;
};

}  // namespace rest

}  // namespace kelu
