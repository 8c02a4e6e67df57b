#include "data/models/platform/settings_bundle.h"

#include "data/models/text_list.h"

#include <optional>
#include <string_view>

namespace kelu {

namespace rest {

namespace {

struct KeyLabel {
    std::string_view key;
    std::string_view label;
};

constexpr KeyLabel kGroupLabels[] = {
    {"company", "بيانات الشركة"},
    {"finance", "المالية والعملات"},
    {"inventory", "المخزون"},
    {"pos", "نقطة البيع"},
    {"ui", "الواجهة"},
};

constexpr std::string_view kOtherGroup = "أخرى";

constexpr KeyLabel kSettingLabels[] = {
    {"company.legal_name", "الاسم القانوني"},
    {"company.trade_name", "الاسم التجاري"},
    {"company.tax_number", "الرقم الضريبي"},
    {"company.commercial_reg", "السجل التجاري"},
    {"company.ecommerce_reg", "سجل التجارة الإلكترونية"},
    {"company.address", "العنوان"},
    {"company.phone", "الهاتف"},
    {"company.email", "البريد الإلكتروني"},
    {"company.logo_path", "مسار الشعار"},
    {"company.onboarded", "اكتمل الإعداد الأولي"},
    {"finance.base_currency", "عملة الأساس"},
    {"finance.enabled_currencies", "العملات المفعّلة"},
    {"finance.default_tax_group_id", "مجموعة الضريبة الافتراضية"},
    {"finance.prices_include_tax", "الأسعار شاملة الضريبة"},
    {"finance.rounding_tolerance", "سماحية التقريب"},
    {"inventory.cost_method", "طريقة التكلفة"},
    {"inventory.allow_negative_stock", "السماح بالمخزون السالب"},
    {"inventory.default_warehouse_id", "المستودع الافتراضي"},
    {"pos.cash_rounding", "تقريب النقد في الكاشير"},
    {"pos.default_price_list_id", "قائمة الأسعار الافتراضية للكاشير"},
    {"ui.simple_mode", "الوضع المبسّط"},
    {"ui.features", "الميزات المتقدّمة"},
};

template <std::size_t N>
std::optional<std::string_view> lookUp(const KeyLabel (&table)[N], std::string_view key) {
    for (const KeyLabel &row : table) {
        if (row.key == key) return row.label;
    }
    return std::nullopt;
}

}  // namespace

SettingSchema SettingSchema::fromJson(const std::string &key, const Json &json) {
    SettingSchema setting;
    setting.key = key;
    setting.type = asString(jsonField(json, "type"), "string");
    setting.options = textList(jsonField(json, "options"));
    setting.defaultValue = jsonField(json, "default");
    setting.lockedAfterPosting = asBool(jsonField(json, "locked_after_posting"));
    return setting;
}

Json SettingSchema::toJson() const {
    Json json = Json::object();
    json["key"] = key;
    json["type"] = type;
    json["options"] = options;
    json["default"] = defaultValue;
    json["locked_after_posting"] = lockedAfterPosting;
    return json;
}

std::string SettingSchema::group() const {
    const std::size_t dot = key.find('.');
    if (dot == std::string::npos) return {};
    return key.substr(0, dot);
}

std::string SettingSchema::groupLabel() const {
    return std::string(lookUp(kGroupLabels, group()).value_or(kOtherGroup));
}

std::string SettingSchema::label() const {
    return std::string(lookUp(kSettingLabels, key).value_or(key));
}

SettingsBundle SettingsBundle::fromJson(const Json &json) {
    SettingsBundle bundle;
    bundle.values = asMap(jsonField(json, "values"));
    const Json &schema = jsonField(json, "schema");
    if (schema.is_object()) {
        for (const auto &[key, definition] : schema.items()) {
            bundle.schema.push_back(SettingSchema::fromJson(key, asMap(definition)));
        }
    } else if (schema.is_array()) {
        for (const Json &definition : schema) {
            if (!definition.is_object()) continue;
            bundle.schema.push_back(
                SettingSchema::fromJson(asString(jsonField(definition, "key")), definition));
        }
    }
    bundle.locked = asBool(jsonField(json, "locked"));
    return bundle;
}

Json SettingsBundle::toJson() const {
    Json json = Json::object();
    json["values"] = values;
    Json definitions = Json::array();
    for (const SettingSchema &setting : schema) definitions.push_back(setting.toJson());
    json["schema"] = std::move(definitions);
    json["locked"] = locked;
    return json;
}

}  // namespace rest

}  // namespace kelu
