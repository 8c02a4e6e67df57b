// The rules of the two back-office editors of the company's server settings (the store settings
// and the POS settings): which settings are locked, what a setting's edited value is, and which
// settings changed, so that only those are sent back as {"values": {key: value}}. Qt-free.
//
// A setting the server gives no value for is compared with its schema default (none: the value
// its editor shows untouched, off for a switch), so a setting nobody touched is never sent.
#pragma once

#include "base/json/json_utils.h"
#include "data/models/platform/settings_bundle.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kelu {

// The edits of one screen: the working values of switches and drop-downs, and the text of each
// text field, by setting key.
struct SettingsEdits {
    Json values = Json::object();
    std::map<std::string, std::string> texts;
};

// "string", "int" and "decimal" settings are edited in a text field.
bool isTextualSetting(const rest::SettingSchema &setting);
// The value the server gave, else the schema default (null when neither).
Json loadedSettingValue(const rest::SettingsBundle &bundle, const rest::SettingSchema &setting);
// A value as a text field shows it: "" for null, a text unchanged, anything else its JSON text.
std::string settingText(const Json &value);
// A whole number read from the trimmed text; none when it is empty or no whole number.
std::optional<long long> settingInteger(const std::string &text);
// The edits a freshly loaded bundle starts with: every working value and text field from the
// loaded values.
SettingsEdits editsOf(const rest::SettingsBundle &bundle);

// ---- the store settings -------------------------------------------------------------------
// Locked after posting once the company has postings, and the interface settings without the
// right to change features.
bool storeSettingLocked(const rest::SettingsBundle &bundle, const rest::SettingSchema &setting,
                        bool canUpdateFeatures);
// The edited value of a setting by its type.
Json storeSettingValue(const rest::SettingSchema &setting, const SettingsEdits &edits);
// The changed settings in schema order; "json" and locked settings are never among them.
Json storeSettingsChanges(const rest::SettingsBundle &bundle, const SettingsEdits &edits, bool canUpdateFeatures);

// ---- the POS settings ---------------------------------------------------------------------
// The five keys the POS settings edit, in their order.
const std::vector<std::string> &posSettingKeys();
// The first schema entry with the key, or null.
const rest::SettingSchema *schemaOf(const rest::SettingsBundle &bundle, const std::string &key);
bool posSettingLocked(const rest::SettingsBundle &bundle, const std::string &key);
// `picked`: the key is edited through a picker of ids (its working value is the id chosen).
Json posSettingValue(const rest::SettingSchema &setting, const SettingsEdits &edits, bool picked);
// `picked(key)`: whether that key has a picker.
Json posSettingsChanges(const rest::SettingsBundle &bundle, const SettingsEdits &edits,
                        const std::function<bool(const std::string &)> &picked);

}  // namespace kelu
