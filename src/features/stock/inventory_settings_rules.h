// The rules of the inventory settings form, without Qt: which settings it edits (the group
// "inventory" of the server's schema, sorted by key), where each starts (the stored value, else
// the schema's default), which are locked (the books are locked and the setting is locked after
// posting), how a number field's text reads, and what a save sends: every setting that is not
// locked with its edited value. A number field whose text does not read stops the save and is
// named, so an unreadable number is never sent as an empty value.
#pragma once

#include "base/json/json_utils.h"
#include "data/models/platform/settings_bundle.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kelu::features::stock {

struct InventorySettingsForm {
    std::vector<rest::SettingSchema> schemas;
    bool booksLocked = false;
    // Key -> edited value of every setting not edited as a number text.
    Json values = Json::object();
    // Key -> the text of an "int" or "decimal" setting's field, as typed.
    std::map<std::string, std::string> numberTexts;
    // Key -> the value a number setting was loaded with (an untouched empty field keeps it).
    Json loadedNumbers = Json::object();
};

InventorySettingsForm inventorySettingsOf(const rest::SettingsBundle &bundle);

bool isNumberSetting(const rest::SettingSchema &setting);
bool inventorySettingLocked(const InventorySettingsForm &form, const rest::SettingSchema &setting);

// A number field's trimmed text read for its type: digits only for "int", digits with one
// point for "decimal"; no sign. None when it does not read.
std::optional<Json> readSettingNumber(const std::string &text, bool integer);

// A value as a text field shows it: empty for null, a text as it is, anything else its JSON.
std::string settingFieldText(const Json &value);

struct InventorySettingsSave {
    // {key: value} of every unlocked setting in key order; empty while `unreadable` is not.
    Json values = Json::object();
    // The number settings whose text does not read, in key order.
    std::vector<std::string> unreadable;
};

InventorySettingsSave inventorySettingsToSave(const InventorySettingsForm &form);

}  // namespace kelu::features::stock
