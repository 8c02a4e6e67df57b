// The three small lists that classify parties: areas, party groups and salesmen.
#pragma once

#include "base/json/json_utils.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kelu {

namespace rest {

struct PartyGroup {
    std::int64_t id = 0;
    std::string name;
    // The group's default price list.
    std::optional<std::int64_t> priceListId;
    bool isActive = true;

    static PartyGroup fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const PartyGroup &) const = default;
};

// Areas form a tree.
struct Area {
    std::int64_t id = 0;
    std::string name;
    std::optional<std::int64_t> parentId;
    bool isActive = true;

    static Area fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const Area &) const = default;
};

struct Salesman {
    std::int64_t id = 0;
    // The party that is the salesman.
    std::int64_t partyId = 0;
    std::string name;
    std::optional<std::string> code;
    // The system user linked to the salesman.
    std::optional<std::int64_t> userId;
    // The commission rule; both none when "commission_rule" is not an object.
    std::optional<std::string> commissionType;
    std::optional<double> commissionRate;
    bool isActive = true;

    static Salesman fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const Salesman &) const = default;
};

}  // namespace rest

}  // namespace kelu
