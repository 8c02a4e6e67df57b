/*
 * Converts the server's settings into the editable form and back, without touching widgets. Number
 * settings are held as text together with the value they were loaded with, and the others as JSON.
 * On the way back locked settings are left out, and one unreadable number empties the whole
 * result, so a save sends everything or nothing.
 */
#include "features/stock/inventory_settings_rules.h"

#include "domain/stock/stock_quantity.h"

#include <algorithm>

namespace kelu::features::stock {

namespace {

std::string trimmedText(const std::string &text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

}  // namespace

bool isNumberSetting(const rest::SettingSchema &setting) { return setting.type == "int" || setting.type == "decimal"; }

InventorySettingsForm inventorySettingsOf(const rest::SettingsBundle &bundle) {
    InventorySettingsForm form;
    form.booksLocked = bundle.locked;
    for (const rest::SettingSchema &setting : bundle.schema) {
        if (setting.group() == "inventory") form.schemas.push_back(setting);
    }
    // The key order sets the order of the fields and which unreadable field is reported first.
    std::stable_sort(form.schemas.begin(), form.schemas.end(),
                     [](const rest::SettingSchema &a, const rest::SettingSchema &b) { return a.key < b.key; });
    for (const rest::SettingSchema &setting : form.schemas) {
        Json value = bundle.values.is_object() && bundle.values.contains(setting.key) ? bundle.values[setting.key] : Json();
        // A missing or null value falls back to the schema's default. That may be null too, and a
        // number field then starts empty.
        if (value.is_null()) value = setting.defaultValue;
        if (isNumberSetting(setting)) {
            form.numberTexts[setting.key] = settingFieldText(value);
            form.loadedNumbers[setting.key] = value;
        } else {
            form.values[setting.key] = value;
        }
    }
    return form;
}

bool inventorySettingLocked(const InventorySettingsForm &form, const rest::SettingSchema &setting) {
    return form.booksLocked && setting.lockedAfterPosting;
}

// Refuses empty and negative input. A whole number may hold digits only, so "0042" gives 42 while
// "+5" and "1.5" are refused; decimals are left to readStrictQuantity().
std::optional<Json> readSettingNumber(const std::string &text, bool integer) {
    const std::string trimmed = trimmedText(text);
    if (trimmed.empty() || trimmed.front() == '-') return std::nullopt;
    if (integer) {
        if (!std::all_of(trimmed.begin(), trimmed.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
        // Eighteen digits fit into 64 bits, so stoll() cannot overflow.
        if (trimmed.size() > 18) return std::nullopt;
        return Json(std::stoll(trimmed));
    }
    const std::optional<double> value = kelu::stock::readStrictQuantity(trimmed);
    if (!value) return std::nullopt;
    return Json(*value);
}

// Strings are returned without the quotes dump() would add, and null becomes an empty text.
std::string settingFieldText(const Json &value) {
    if (value.is_null()) return {};
    if (value.is_string()) return value.get<std::string>();
    return value.dump();
}

InventorySettingsSave inventorySettingsToSave(const InventorySettingsForm &form) {
    InventorySettingsSave out;
    for (const rest::SettingSchema &setting : form.schemas) {
        if (inventorySettingLocked(form, setting)) continue;
        if (!isNumberSetting(setting)) {
            out.values[setting.key] = form.values.contains(setting.key) ? form.values[setting.key] : Json();
            continue;
        }
        const auto text = form.numberTexts.find(setting.key);
        const std::string typed = text == form.numberTexts.end() ? std::string() : text->second;
        // Lets an unset number stay unset instead of blocking the save. A field that was loaded
        // with a value and then emptied goes on to the reader, which refuses it.
        if (trimmedText(typed).empty() && form.loadedNumbers.contains(setting.key) && form.loadedNumbers[setting.key].is_null()) {
            // A field that had no value and still has none sends what it was loaded with.
            out.values[setting.key] = Json();
            continue;
        }
        if (std::optional<Json> number = readSettingNumber(typed, setting.type == "int")) {
            out.values[setting.key] = std::move(*number);
        } else {
            out.unreadable.push_back(setting.key);
        }
    }
    if (!out.unreadable.empty()) out.values = Json::object();
    return out;
}

}  // namespace kelu::features::stock
