/*
 * Builds the actors that restaurant commands run as and merges a manager's approval into one. A
 * staff row's permissions text is decoded first, then its keys come either from an explicit list
 * or from the role's defaults adjusted by flags. Approval works on a copy, so the original actor
 * keeps its own keys and limit.
 */
#include "restaurant/domain/rst_actor.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace kelu {

RstActor RstActor::approvedBy(const RstActor &approver) const {
    RstActor out = *this;
    // Only keys, limit and approverId change; userId, name and role still identify the requesting
    // actor.
    out.keys.insert(approver.keys.begin(), approver.keys.end());
    out.discountLimit = std::max(discountLimit.value_or(0.0), approver.discountLimit.value_or(0.0));
    out.approverId = approver.userId;
    return out;
}

RstActor RstActor::fromStaff(std::optional<std::string> deviceUuid, std::string name,
                             std::optional<std::string> permissionsJson, std::string role,
                             std::optional<std::int64_t> userId, std::string deviceRole,
                             std::optional<std::int64_t> stationId) {
    using Json = nlohmann::ordered_json;
    Json perms = Json::object();
    if (permissionsJson) {
        // With exceptions off, malformed text yields a discarded value, which is no object, so
        // perms stays empty and the role's defaults apply.
        Json decoded = Json::parse(*permissionsJson, nullptr, false);
        if (decoded.is_object()) perms = std::move(decoded);
    }
    RstActor actor;
    actor.userId = userId;
    actor.name = std::move(name);
    actor.role = std::move(role);
    actor.deviceUuid = std::move(deviceUuid);
    actor.deviceRole = std::move(deviceRole);
    actor.stationId = stationId;
    const auto isTrue = [&](const char *key) {
        auto it = perms.find(key);
        // The kind is checked first because get<bool>() throws on a non-boolean.
        return it != perms.end() && it->is_boolean() && it->get<bool>();
    };
    // Even an empty array takes this branch, leaving the flags and role defaults unread.
    auto keys = perms.find("keys");
    if (keys != perms.end() && keys->is_array()) {
        // A non-string element is kept as its JSON text, so 7 becomes "7".
        for (const Json &element : *keys)
            actor.keys.insert(element.is_string() ? element.get<std::string>() : element.dump());
    } else {
        RstPermission::Flags flags;
        flags.canCancel = isTrue("can_cancel");
        flags.canEditPrice = isTrue("can_edit_price");
        flags.isAdmin = isTrue("is_admin");
        actor.keys = RstPermission::defaultsFor(actor.role, flags);
    }
    auto limit = perms.find("discount_limit");
    // A quoted number such as "10" is not a number here and leaves the limit unset.
    if (limit != perms.end() && limit->is_number()) actor.discountLimit = limit->get<double>();
    return actor;
}

RstActor RstActor::system(std::optional<std::string> hubDeviceUuid) {
    RstActor actor;
    actor.name = "system";
    actor.role = "MANAGER";
    const auto &all = RstPermission::allKeys();
    actor.keys = RstPermission::KeySet(all.begin(), all.end());
    actor.deviceUuid = std::move(hubDeviceUuid);
    return actor;
}

}  // namespace kelu
