/*
 * Converts a tenant's user between server JSON and SysUser, together with the small role, POS
 * profile and user reference records. The small records get both directions from one field list
 * each, while SysUser, with its nested and optional objects, is mapped by hand. Its fromJson and
 * toJson must therefore name the same keys: a field added to only one of them is lost on a round
 * trip.
 */
#include "data/models/platform/sys_user.h"

#include "data/models/model_fields.h"
#include "data/models/text_list.h"

namespace kelu {

namespace rest {

namespace {

// All of the scopes, the item groups included.
Json scopesJson(const UserScopes &scopes) {
    Json json = Json::object();
    json["branch_ids"] = scopes.branchIds;
    json["warehouse_ids"] = scopes.warehouseIds;
    json["cash_account_ids"] = scopes.cashAccountIds;
    json["item_group_ids"] = scopes.itemGroupIds;
    // Without a limit the key is still written, as null, which keeps it distinct from a limit of
    // 0.
    json["amount_limit"] = orNull(scopes.amountLimit);
    return json;
}

}  // namespace

// Each entry pairs a member with its JSON key. KELU_REST_JSON applies the list for reading and for
// writing, so the two directions cannot drift apart.
#define KELU_REST_ROLE_REF_FIELDS(F) \
    F(id,   "id")    \
    F(name, "name")

KELU_REST_JSON(RoleRef, KELU_REST_ROLE_REF_FIELDS)

#define KELU_REST_CASHIER_PROFILE_FIELDS(F)    \
    F(discountLimit,    "discount_limit")      \
    F(priceListId,      "price_list_id")       \
    F(cashAccountId,    "cash_account_id")     \
    F(canReturn,        "can_return")          \
    F(canReceipt,       "can_receipt")         \
    F(canEditPrice,     "can_edit_price")      \
    F(canCancel,        "can_cancel")          \
    F(canDefineProduct, "can_define_product")

KELU_REST_JSON(CashierProfile, KELU_REST_CASHIER_PROFILE_FIELDS)

SysUser SysUser::fromJson(const Json &json) {
    SysUser user;
    user.id = asInt(jsonField(json, "id"));
    user.name = asString(jsonField(json, "name"));
    user.username = asStringOrNull(jsonField(json, "username"));
    user.mobile = asStringOrNull(jsonField(json, "mobile"));
    // A reply without a status counts as an active user; the flags below are read without such a
    // default.
    user.status = asBool(jsonField(json, "status"), true);
    user.isAdmin = asBool(jsonField(json, "is_admin"));
    user.isSuperAdmin = asBool(jsonField(json, "is_super_admin"));
    user.posEnabled = asBool(jsonField(json, "pos_enabled"));
    const Json &role = jsonField(json, "role");
    // A null, missing or otherwise non-object role leaves the optional empty instead of producing
    // a role with id 0 and no name.
    if (role.is_object()) user.role = RoleRef::fromJson(role);
    user.lastLogin = asStringOrNull(jsonField(json, "last_login"));
    // The two override lists sit one level down in the reply; they are flattened into two members
    // here and nested again in toJson.
    const Json overrides = asMap(jsonField(json, "permission_overrides"));
    user.permissionAllow = nonEmptyTextList(jsonField(overrides, "allow"));
    user.permissionDeny = nonEmptyTextList(jsonField(overrides, "deny"));
    user.scopes = UserScopes::fromJson(asMap(jsonField(json, "scopes")));
    user.allowedIps = asStringOrNull(jsonField(json, "allowed_ips"));
    user.pos = CashierProfile::fromJson(asMap(jsonField(json, "pos")));
    user.effectivePermissions = nonEmptyTextList(jsonField(json, "effective_permissions"));
    user.hasPin = asBool(jsonField(json, "has_pin"));
    return user;
}

Json SysUser::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["name"] = name;
    json["username"] = orNull(username);
    json["mobile"] = orNull(mobile);
    json["status"] = status;
    json["is_admin"] = isAdmin;
    json["is_super_admin"] = isSuperAdmin;
    json["pos_enabled"] = posEnabled;
    // A default Json is null, which the is_object check in fromJson reads back as no role.
    json["role"] = role ? role->toJson() : Json();
    json["last_login"] = orNull(lastLogin);
    // Pairs that begin with a text form an object here, not an array of arrays. Both keys are
    // written even when their lists are empty.
    json["permission_overrides"] = {{"allow", permissionAllow}, {"deny", permissionDeny}};
    json["scopes"] = scopesJson(scopes);
    json["allowed_ips"] = orNull(allowedIps);
    json["pos"] = pos.toJson();
    json["effective_permissions"] = effectivePermissions;
    json["has_pin"] = hasPin;
    return json;
}

#define KELU_REST_USER_REF_FIELDS(F) \
    F(id,   "id")    \
    F(name, "name")

KELU_REST_JSON(UserRef, KELU_REST_USER_REF_FIELDS)

}  // namespace rest

}  // namespace kelu
