/*
 * Reads the settings bundle, made of values, schema and locked entries, and supplies Arabic labels
 * for the settings. The schema arrives in one of two shapes, and SchemaDefinitions turns both into
 * the same list of SettingSchema. Group and label are not stored: they are worked out from the
 * setting's key on each call, with a fallback for keys the tables do not know.
 */
#include "data/models/platform/settings_bundle.h"

#include "data/models/model_fields.h"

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

// Stands in for the group name when a key has no dot or its prefix is not in the group table.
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

// Taking the array by reference lets tables of different lengths share this search. The view it
// returns points into the table, not at the key passed in, so it stays valid after a temporary key
// is gone.
template <std::size_t N>
std::optional<std::string_view> lookUp(const KeyLabel (&table)[N], std::string_view key) {
    for (const KeyLabel &row : table) {
        if (row.key == key) return row.label;
    }
    return std::nullopt;
}

// The schema, either an object (key -> definition) or a list of definitions with "key";
// written in its list form.
struct SchemaDefinitions {
    static void read(const Json &object, const char *key, std::vector<SettingSchema> &out) {
        const Json &schema = jsonField(object, key);
        // In the object form the setting's key is the entry's name, so it is passed beside the
        // definition. A schema that is neither object nor list adds nothing.
        if (schema.is_object()) {
            for (const auto &[settingKey, definition] : schema.items()) {
                out.push_back(SettingSchema::fromJson(settingKey, asMap(definition)));
            }
        } else if (schema.is_array()) {
            for (const Json &definition : schema) {
                // An element that is not an object has no "key" to read, so it is skipped and the
                // rest of the list still loads.
                if (!definition.is_object()) continue;
                out.push_back(SettingSchema::fromJson(asString(jsonField(definition, "key")), definition));
            }
        }
    }
    static void write(Json &object, const char *key, const std::vector<SettingSchema> &schema) {
        object[key] = listJson(schema);
    }
};

}  // namespace

// The definition's members; the list form of the schema carries "key" first.
#define KELU_REST_SETTING_SCHEMA_FIELDS(F) \
    F(key,                "key")           \
    F(type,               "type")          \
    F(options,            "options")       \
    F(defaultValue,       "default")       \
    F(lockedAfterPosting, "locked_after_posting")

// The key parameter is assigned after the field reads because the field list also covers "key".
// This order makes the caller's key win over whatever the definition holds, which matters for the
// object form, where the name stands outside the definition.
SettingSchema SettingSchema::fromJson(const std::string &key, const Json &json) {
    SettingSchema model;
    KELU_REST_SETTING_SCHEMA_FIELDS(KELU_REST_READ_FIELD)
    model.key = key;
    return model;
}

// Only the writer is generated, since the reader above needs the key as an extra argument. Writing
// "key" as a member is what lets the list form be read back.
KELU_REST_TO_JSON(SettingSchema, KELU_REST_SETTING_SCHEMA_FIELDS)

std::string SettingSchema::group() const {
    // Only the first dot counts: "finance.base_currency" gives "finance", and "a.b.c" would give
    // "a".
    const std::size_t dot = key.find('.');
    if (dot == std::string::npos) return {};
    return key.substr(0, dot);
}

std::string SettingSchema::groupLabel() const {
    // The result is copied into a string before the temporary from group() ends.
    return std::string(lookUp(kGroupLabels, group()).value_or(kOtherGroup));
}

std::string SettingSchema::label() const {
    // A setting without a row shows its full key, prefix included.
    return std::string(lookUp(kSettingLabels, key).value_or(key));
}

// The schema needs its own handler because of its two incoming shapes; whichever came in, it is
// written back as a list.
#define KELU_REST_SETTINGS_BUNDLE_FIELDS(F) \
    F(values, "values", fields::Object)     \
    F(schema, "schema", SchemaDefinitions)  \
    F(locked, "locked")

KELU_REST_JSON(SettingsBundle, KELU_REST_SETTINGS_BUNDLE_FIELDS)

}  // namespace rest

}  // namespace kelu
