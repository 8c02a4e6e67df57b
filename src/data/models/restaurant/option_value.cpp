#include "data/models/restaurant/option_value.h"

#include "data/models/model_fields.h"

namespace kelu {

namespace rest {

namespace {

// The component's quantity: 1 when a component item is set without one; null without a component.
struct ComponentQty {
    static void read(const Json &object, const char *key, std::optional<double> &out) {
        fields::ByType::read(object, key, out);
    }
    static void write(Json &object, const char *key, const std::optional<double> &qty,
                      const OptionValue &value) {
        object[key] = value.componentItemId ? Json(qty.value_or(1.0)) : Json();
    }
};

}  // namespace

#define KELU_REST_OPTION_VALUE_FIELDS(F)                         \
    F(id,              "id", fields::OmitNone)                   \
    F(label,           "label", fields::TrimmedText)             \
    F(priceDelta,      "price_delta")                            \
    F(componentItemId, "component_item_id")                      \
    F(componentQty,    "component_qty", ComponentQty)            \
    F(isActive,        "is_active")

KELU_REST_JSON(OptionValue, KELU_REST_OPTION_VALUE_FIELDS)

bool OptionValue::isValid() const {
    // Written so that a NaN delta fails as well.
    return !trimmedText(label).empty() && priceDelta >= 0;
}

}  // namespace rest

}  // namespace kelu
