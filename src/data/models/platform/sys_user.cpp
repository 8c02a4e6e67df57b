#include "data/models/platform/sys_user.h"

#include "data/models/model_json.h"
#include "data/models/text_list.h"

namespace rest {

namespace {

// All of the scopes, the item groups included.
Json scopesJson(const UserScopes &scopes) {
    Json json = Json::object();
    json["branch_ids"] = scopes.branchIds;
    json["warehouse_ids"] = scopes.warehouseIds;
    json["cash_account_ids"] = scopes.cashAccountIds;
    json["item_group_ids"] = scopes.itemGroupIds;
    json["amount_limit"] = orNull(scopes.amountLimit);
    return json;
}

}  // namespace

RoleRef RoleRef::fromJson(const Json &json) {
    RoleRef role;
    role.id = asInt(jsonField(json, "id"));
    role.name = asString(jsonField(json, "name"));
    return role;
}

Json RoleRef::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["name"] = name;
    return json;
}

CashierProfile CashierProfile::fromJson(const Json &json) {
    CashierProfile profile;
    profile.discountLimit = asDoubleOrNull(jsonField(json, "discount_limit"));
    profile.priceListId = asIntOrNull(jsonField(json, "price_list_id"));
    profile.cashAccountId = asIntOrNull(jsonField(json, "cash_account_id"));
    profile.canReturn = asBool(jsonField(json, "can_return"), true);
    profile.canReceipt = asBool(jsonField(json, "can_receipt"), true);
    profile.canEditPrice = asBool(jsonField(json, "can_edit_price"));
    profile.canCancel = asBool(jsonField(json, "can_cancel"));
    profile.canDefineProduct = asBool(jsonField(json, "can_define_product"));
    return profile;
}

Json CashierProfile::toJson() const {
    Json json = Json::object();
    json["discount_limit"] = orNull(discountLimit);
    json["price_list_id"] = orNull(priceListId);
    json["cash_account_id"] = orNull(cashAccountId);
    json["can_return"] = canReturn;
    json["can_receipt"] = canReceipt;
    json["can_edit_price"] = canEditPrice;
    json["can_cancel"] = canCancel;
    json["can_define_product"] = canDefineProduct;
    return json;
}

SysUser SysUser::fromJson(const Json &json) {
    SysUser user;
    user.id = asInt(jsonField(json, "id"));
    user.name = asString(jsonField(json, "name"));
    user.username = asStringOrNull(jsonField(json, "username"));
    user.mobile = asStringOrNull(jsonField(json, "mobile"));
    user.status = asBool(jsonField(json, "status"), true);
    user.isAdmin = asBool(jsonField(json, "is_admin"));
    user.isSuperAdmin = asBool(jsonField(json, "is_super_admin"));
    user.posEnabled = asBool(jsonField(json, "pos_enabled"));
    const Json &role = jsonField(json, "role");
    if (role.is_object()) user.role = RoleRef::fromJson(role);
    user.lastLogin = asStringOrNull(jsonField(json, "last_login"));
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
    json["role"] = role ? role->toJson() : Json();
    json["last_login"] = orNull(lastLogin);
    json["permission_overrides"] = {{"allow", permissionAllow}, {"deny", permissionDeny}};
    json["scopes"] = scopesJson(scopes);
    json["allowed_ips"] = orNull(allowedIps);
    json["pos"] = pos.toJson();
    json["effective_permissions"] = effectivePermissions;
    json["has_pin"] = hasPin;
    return json;
}

UserRef UserRef::fromJson(const Json &json) {
    UserRef user;
    user.id = asInt(jsonField(json, "id"));
    user.name = asString(jsonField(json, "name"));
    return user;
}

Json UserRef::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["name"] = name;
    return json;
}

}  // namespace rest
