// RstActor: who a restaurant command is done by: the staff member (or device) with role,
// permission keys, discount limit, device and, once a manager's PIN approved it, the approver.
#pragma once

#include "restaurant/domain/rst_actor_keys.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kelu {

struct RstActor {
    std::optional<std::int64_t> userId;
    std::string name;
    std::string role = "CASHIER";
    RstActorKeys keys;
    std::optional<double> discountLimit;
    std::optional<std::string> deviceUuid;
    std::string deviceRole = "pos";
    std::optional<std::int64_t> stationId;
    std::optional<std::int64_t> approverId;

    bool can(const std::string &key) const { return keys.count(key) != 0; }

    // This actor with the approver's keys added, the larger discount limit (none counting as 0)
    // and the approver's user id as approverId.
    RstActor approvedBy(const RstActor &approver) const;

    // An actor from one staff row. The permissions JSON may hold "keys" (a list taken as it is)
    // or the flags "can_cancel", "can_edit_price" and "is_admin" (only JSON true counts) over the
    // role's defaults, and "discount_limit".
    static RstActor fromStaff(std::optional<std::string> deviceUuid, std::string name,
                              std::optional<std::string> permissionsJson, std::string role,
                              std::optional<std::int64_t> userId, std::string deviceRole = "pos",
                              std::optional<std::int64_t> stationId = {});

    // The actor of the hub itself: no user, "system", MANAGER with every key, no limit.
    static RstActor system(std::optional<std::string> hubDeviceUuid);
};

}  // namespace kelu
