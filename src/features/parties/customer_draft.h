// CustomerDraft: what the customer form holds, as typed, and the party body it sends: keys in
// their order, texts trimmed, empty ones left out, the salesman profile only while the party is
// a salesman, contacts and addresses as they stand (without their ids). The checks of the
// typed numbers and the rule that a party keeps at least one role. Qt-free.
#pragma once

#include "base/json/json_utils.h"
#include "data/models/parties/party_contact.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelu {

namespace rest {
struct Party;
}

namespace features::parties {

// The credit limit as sent: empty is no limit (null); any number not below zero is the limit
// itself, so "0" is a real limit of no credit. A text that is no number sends null (the checks
// refuse it before).
Json creditLimitPayload(std::string_view text);

// The checks; each true when the text passes.
bool currencyPasses(std::string_view text);       // empty, or three characters
bool paymentTermPasses(std::string_view text);    // a whole number from 0 to 365
bool creditLimitPasses(std::string_view text);    // empty, or a number not below zero
bool commissionRatePasses(std::string_view text); // empty, or a number from 0 to 100
bool namePasses(std::string_view text);           // not blank

struct CustomerDraft {
    std::string code, name, nameEn, taxNumber, idNumber, email, phone, mobile, currency;
    std::string paymentTerm = "0";
    std::string creditLimit, commissionRate, notes;
    std::string kind = "person";
    std::string creditPolicy = "allow";
    bool active = true;
    bool salesmanActive = true;
    std::string commissionType = "percent_of_sales";
    std::optional<std::int64_t> areaId, groupId, salesmanId, priceListId;
    std::vector<std::string> roles{"customer"};
    std::vector<rest::PartyContact> contacts;
    std::vector<rest::PartyAddress> addresses;

    // The draft of a stored party; `creditLimitNull`: the server holds no limit at all.
    static CustomerDraft of(const rest::Party &party, bool creditLimitNull);

    bool hasRole(const std::string &role) const;
    // Adds the role, or removes it unless it is the last one; whether the role is held after.
    bool setRole(const std::string &role, bool on);
    Json payload() const;
};

}  // namespace features::parties

}  // namespace kelu
