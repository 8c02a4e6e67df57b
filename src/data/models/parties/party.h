// A party: a customer, a supplier or a salesman, or several of these at once (one record with
// several roles), as the parties module of the back office reads it.
#pragma once

#include "data/models/parties/party_contact.h"
#include "data/models/parties/party_ref.h"

#include "base/json/json_utils.h"

#include <QDateTime>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kelu {

namespace rest {

struct Party {
    std::int64_t id = 0;
    std::string name;
    // The server makes one when a new party is sent without it.
    std::optional<std::string> code;
    std::optional<std::string> nameEn;
    // "person" or "company".
    std::string kind = "person";
    std::optional<std::string> taxNumber;
    std::optional<std::string> idNumber;
    std::optional<std::string> email;
    std::optional<std::string> phone;
    std::optional<std::string> mobile;
    std::optional<std::int64_t> areaId;
    std::optional<std::string> areaName;
    std::optional<std::int64_t> groupId;
    std::optional<std::string> groupName;
    // The salesman assigned to this party.
    std::optional<std::int64_t> salesmanId;
    // The party's own salesman profile ("salesman"): whether it is active, none when the reply
    // has no "salesman" object; and its commission rule, none unless "commission_rule" is one.
    std::optional<bool> salesmanIsActive;
    std::optional<std::string> salesmanCommissionType;
    std::optional<double> salesmanCommissionRate;
    std::optional<std::int64_t> priceListId;
    std::string currency = "ILS";
    std::int64_t paymentTermsDays = 0;
    double creditLimit = 0;
    // "allow", "warn" or "block".
    std::string creditPolicy = "allow";
    std::optional<std::int64_t> receivableAccountId;
    std::optional<std::int64_t> payableAccountId;
    std::optional<std::string> notes;
    bool isActive = true;
    std::vector<std::string> roles;
    std::vector<PartyContact> contacts;
    std::vector<PartyAddress> addresses;
    // Role -> balance, in the reply's order.
    std::vector<std::pair<std::string, double>> balance;
    std::optional<QDateTime> createdAt;

    static Party fromJson(const Json &json);
    Json toJson() const;

    bool isCustomer() const { return hasRole("customer"); }
    bool isSupplier() const { return hasRole("supplier"); }
    bool hasRole(const std::string &role) const;
    double customerBalance() const { return balanceOf("customer"); }
    double supplierBalance() const { return balanceOf("supplier"); }
    // The balance entry of a role; 0 when there is none.
    double balanceOf(const std::string &role) const;
    // The party as a picker hands it out.
    PartyRef toRef() const;

    bool operator==(const Party &) const = default;
};

}  // namespace rest

}  // namespace kelu
