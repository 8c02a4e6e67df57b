// A contact person and an address of a party. The customer form makes new ones in memory and
// sends them with the party's body (toPayload).
#pragma once

#include "base/json/json_utils.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kelu {

namespace rest {

struct PartyContact {
    // None for a contact not yet saved.
    std::optional<std::int64_t> id;
    std::string name;
    // Job title.
    std::optional<std::string> title;
    std::optional<std::string> phone;
    std::optional<std::string> email;
    bool isPrimary = false;

    static PartyContact fromJson(const Json &json);
    Json toJson() const;
    // "name", then "title", "phone" and "email" when present, then "is_primary"; never "id".
    Json toPayload() const;

    bool operator==(const PartyContact &) const = default;
};

struct PartyAddress {
    // None for an address not yet saved.
    std::optional<std::int64_t> id;
    // "billing" or "shipping".
    std::string type = "billing";
    // Street address.
    std::string address;
    std::optional<std::string> city;
    std::optional<std::int64_t> areaId;
    std::optional<double> lat;
    std::optional<double> lng;
    bool isDefault = false;

    static PartyAddress fromJson(const Json &json);
    Json toJson() const;
    // "type", "address", then "city", "area_id", "lat" and "lng" when present, then
    // "is_default"; never "id".
    Json toPayload() const;

    bool operator==(const PartyAddress &) const = default;
};

}  // namespace rest

}  // namespace kelu
