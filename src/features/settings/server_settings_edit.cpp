/*
 * Turns a loaded settings bundle and the user's edits into the changes to send. editsOf() fills
 * the edits from the bundle; after editing, storeSettingsChanges() or posSettingsChanges() reads
 * them back by setting type and compares each result with the loaded value. Locked settings are
 * left out even when their edits differ. The functions remember nothing between calls, so the
 * bundle passed for the comparison must be the one the edits started from.
 */
#include "features/settings/server_settings_edit.h"

#include "base/text/trimmed.h"

namespace kelu {

namespace {

std::string textOf(const SettingsEdits &edits, const std::string &key) {
    const auto found = edits.texts.find(key);
    return found == edits.texts.end() ? std::string() : found->second;
}

Json workingValue(const SettingsEdits &edits, const std::string &key) {
    return edits.values.contains(key) ? edits.values.at(key) : Json();
}

// No number becomes JSON null, so clearing an int field that held 5 gives null and not 0.
Json integerJson(const std::optional<long long> &number) { return number ? Json(*number) : Json(); }

// Whether the edited value differs from the loaded one (the default when nothing was loaded).
bool differs(const rest::SettingSchema &setting, const Json &loaded, const Json &current) {
    // Compares numbers, not texts: a 5 loaded as a number or as a string equals a typed 5, and an
    // empty field equals a loaded null because both give none.
    if (setting.type == "int") return settingInteger(settingText(loaded)) != settingInteger(settingText(current));
    // An untouched switch without a loaded value shows off: off is what it is compared with.
    const Json baseline = setting.type == "bool" && loaded.is_null() ? Json(false) : loaded;
    // Decimals are compared as text, so 2.50 typed over a loaded 2.5 counts as a change.
    return settingText(baseline) != settingText(current);
}

}  // namespace

bool isTextualSetting(const rest::SettingSchema &setting) {
    return setting.type == "string" || setting.type == "int" || setting.type == "decimal";
}

Json loadedSettingValue(const rest::SettingsBundle &bundle, const rest::SettingSchema &setting) {
    // A null from the server counts as missing, while false, 0 and an empty text are real values
    // and win over the default.
    if (bundle.values.contains(setting.key) && !bundle.values.at(setting.key).is_null()) {
        return bundle.values.at(setting.key);
    }
    return setting.defaultValue;
}

std::string settingText(const Json &value) {
    if (value.is_null()) return {};
    // Strings are returned before dump(), which would put quotes around them.
    if (value.is_string()) return value.get<std::string>();
    return value.dump();
}

std::optional<long long> settingInteger(const std::string &text) {
    const std::string digits = trimmed(text);
    if (digits.empty()) return std::nullopt;
    const std::optional<std::int64_t> whole = parseIntegerText(digits);
    if (!whole) return std::nullopt;
    return static_cast<long long>(*whole);
}

SettingsEdits editsOf(const rest::SettingsBundle &bundle) {
    SettingsEdits edits;
    edits.values = bundle.values.is_object() ? bundle.values : Json::object();
    for (const rest::SettingSchema &setting : bundle.schema) {
        const Json loaded = loadedSettingValue(bundle, setting);
        // The default goes into the working values as well: with a default of 10 and a null from
        // the server, an int setting starts with 10 both here and in its text.
        if (!edits.values.contains(setting.key) || edits.values.at(setting.key).is_null()) {
            edits.values[setting.key] = loaded;
        }
        if (isTextualSetting(setting)) edits.texts[setting.key] = settingText(loaded);
    }
    return edits;
}

// ---- the store settings ---------------------------------------------------------------------

bool storeSettingLocked(const rest::SettingsBundle &bundle, const rest::SettingSchema &setting,
                        bool canUpdateFeatures) {
    if (bundle.locked && setting.lockedAfterPosting) return true;
    // For these two keys the right is checked even when the bundle is not locked.
    return (setting.key == "ui.simple_mode" || setting.key == "ui.features") && !canUpdateFeatures;
}

Json storeSettingValue(const rest::SettingSchema &setting, const SettingsEdits &edits) {
    // Comparing with true makes a missing or null value false, so a switch always yields a
    // boolean.
    if (setting.type == "bool") return workingValue(edits, setting.key) == Json(true);
    if (setting.type == "int") return integerJson(settingInteger(textOf(edits, setting.key)));
    if (setting.type == "decimal" || setting.type == "string") return trimmed(textOf(edits, setting.key));
    return workingValue(edits, setting.key);
}

Json storeSettingsChanges(const rest::SettingsBundle &bundle, const SettingsEdits &edits, bool canUpdateFeatures) {
    Json changes = Json::object();
    for (const rest::SettingSchema &setting : bundle.schema) {
        if (setting.type == "json" || storeSettingLocked(bundle, setting, canUpdateFeatures)) continue;
        const Json current = storeSettingValue(setting, edits);
        if (differs(setting, loadedSettingValue(bundle, setting), current)) changes[setting.key] = current;
    }
    return changes;
}

// ---- the POS settings -----------------------------------------------------------------------

const std::vector<std::string> &posSettingKeys() {
    static const std::vector<std::string> keys = {"pos.cash_rounding", "pos.default_price_list_id",
                                                  "inventory.default_warehouse_id", "inventory.allow_negative_stock",
                                                  "finance.prices_include_tax"};
    return keys;
}

// The pointer leads into the bundle's own schema, so it is valid only while the bundle lives and
// its schema stays unchanged.
const rest::SettingSchema *schemaOf(const rest::SettingsBundle &bundle, const std::string &key) {
    for (const rest::SettingSchema &setting : bundle.schema) {
        if (setting.key == key) return &setting;
    }
    return nullptr;
}

bool posSettingLocked(const rest::SettingsBundle &bundle, const std::string &key) {
    const rest::SettingSchema *setting = schemaOf(bundle, key);
    return bundle.locked && setting && setting->lockedAfterPosting;
}

Json posSettingValue(const rest::SettingSchema &setting, const SettingsEdits &edits, bool picked) {
    if (setting.type == "bool") return workingValue(edits, setting.key) == Json(true);
    if (setting.type == "int") {
        // The chosen id is in the working values; the text filled by editsOf() can still be the
        // loaded one, for example 3 after 7 was picked.
        if (picked) return integerJson(settingInteger(settingText(workingValue(edits, setting.key))));
        return integerJson(settingInteger(textOf(edits, setting.key)));
    }
    return trimmed(textOf(edits, setting.key));
}

Json posSettingsChanges(const rest::SettingsBundle &bundle, const SettingsEdits &edits,
                        const std::function<bool(const std::string &)> &picked) {
    Json changes = Json::object();
    for (const std::string &key : posSettingKeys()) {
        const rest::SettingSchema *setting = schemaOf(bundle, key);
        // The loop follows the fixed key list, so a key the schema lacks is skipped here, before
        // the pointer is dereferenced below.
        if (!setting || posSettingLocked(bundle, key)) continue;
        // An empty function means that no key has a picker; it is tested first because calling it
        // would throw.
        const Json current = posSettingValue(*setting, edits, picked && picked(key));
        if (differs(*setting, loadedSettingValue(bundle, *setting), current)) changes[key] = current;
    }
    return changes;
}

}  // namespace kelu
