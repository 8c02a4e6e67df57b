/*
 * Turns the signed-in user into a JSON object and back. Both directions use the same twelve keys,
 * so a field added to one must be added to the other under the same key, or it falls back to its
 * default when the stored session is read.
 */
#include "core/session/app_user.h"

namespace kelu {

AppUser AppUser::fromJson(const Json &json) {
    AppUser user;
    user.id = asInt(jsonField(json, "id"));
    user.name = asString(jsonField(json, "name"));
    user.username = asString(jsonField(json, "username"));
    user.mobile = asStringOrNull(jsonField(json, "mobile"));
    user.type = asInt(jsonField(json, "type"));
    user.isAdmin = asBool(jsonField(json, "is_admin"));
    user.isSuperAdmin = asBool(jsonField(json, "is_super_admin"));
    user.posEnabled = asBool(jsonField(json, "pos_enabled"));
    // Kept optional so that an account or warehouse that was not given stays distinct from id 0.
    user.cashboxAccountId = asIntOrNull(jsonField(json, "cashbox_account_id"));
    user.defaultWarehouseId = asIntOrNull(jsonField(json, "default_warehouse_id"));
    user.isSupplier = asBool(jsonField(json, "is_supplier"));
    user.adminGroup = asStringOrNull(jsonField(json, "admin_group"));
    return user;
}

namespace {
// Writes an empty optional as JSON null, so the key is present either way.
template <typename T>
Json orNull(const std::optional<T> &value) {
    return value ? Json(*value) : Json();
}
}  // namespace

Json AppUser::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["name"] = name;
    json["username"] = username;
    json["mobile"] = orNull(mobile);
    json["type"] = type;
    json["is_admin"] = isAdmin;
    json["is_super_admin"] = isSuperAdmin;
    json["pos_enabled"] = posEnabled;
    json["cashbox_account_id"] = orNull(cashboxAccountId);
    json["default_warehouse_id"] = orNull(defaultWarehouseId);
    json["is_supplier"] = isSupplier;
    json["admin_group"] = orNull(adminGroup);
    return json;
}

}  // namespace kelu
