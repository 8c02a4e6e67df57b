// The tenant's server settings: their current values and the schema that describes them.
#pragma once

#include "base/json/json_utils.h"

#include <string>
#include <vector>

namespace kelu {

namespace rest {

struct SettingSchema {
    // Dotted, group first ("finance.base_currency").
    std::string key;
    // "string", "bool", "int", "decimal" or "enum".
    std::string type = "string";
    // The allowed values of an "enum" setting.
    std::vector<std::string> options;
    // As the reply gives it; null for none.
    Json defaultValue;
    // The setting cannot change once the tenant has accounting postings.
    bool lockedAfterPosting = false;

    static SettingSchema fromJson(const std::string &key, const Json &json);
    // The definition with its "key" first (the list form of the schema).
    Json toJson() const;

    // The part of the key before its first "."; empty when there is none or it leads.
    std::string group() const;
    // The title of the group.
    std::string groupLabel() const;
    // The name of the setting; the key itself for a key without one.
    std::string label() const;

    bool operator==(const SettingSchema &) const = default;
};

struct SettingsBundle {
    // Setting key -> current value, as raw JSON.
    Json values = Json::object();
    std::vector<SettingSchema> schema;
    // The tenant has accounting postings: settings locked after posting can no longer change.
    bool locked = false;

    // "schema" is either an object (key -> definition) or a list of definitions with "key".
    static SettingsBundle fromJson(const Json &json);
    // The schema is written in its list form.
    Json toJson() const;

    bool operator==(const SettingsBundle &) const = default;
};

}  // namespace rest

}  // namespace kelu
